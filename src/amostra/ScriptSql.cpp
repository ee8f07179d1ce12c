/*
 * Splits an isql script into statements and runs them one by one on a Firebird connection.
 * dividirScript scans the text one character at a time. It keeps quoted literals whole, drops
 * comments and cuts at the current terminator. A SET TERM statement changes that terminator and is
 * not itself emitted. executarScript sends each piece to executarComando, which prepares data
 * statements and binds their named parameters, and turns engine, usage or Erro failures into an
 * Erro naming the origin and the statement's start.
 */
#include "amostra/ScriptSql.h"

#include "amostra/InstalacaoAmostra.h"
#include "platform/firebird/EngineError.h"

#include <QRegularExpression>

namespace amostra {

QStringList dividirScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    auto fecha = [&] {
        const QString comando = atual.trimmed();
        atual.clear();
        if (comando.isEmpty())
            return;
        const QRegularExpressionMatch m = setTerm.match(comando);
        // With ";" as terminator, "SET TERM ^ ;" is cut at ";" into "SET TERM ^", so "^" becomes
        // the terminator. Later "SET TERM ; ^" is cut at "^" and brings ";" back.
        if (m.hasMatch())
            terminador = m.captured(1);
        else
            comandos << comando;
    };

    const QStringView texto(script);
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = texto[i];
        // Everything up to the matching quote is copied as is, so a terminator or comment marker
        // inside a literal is not seen. An unclosed quote runs to the end of the script. A doubled
        // quote such as 'it''s' reads as two adjacent literals, which copies the same text.
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = texto.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            atual += texto.mid(i, ate - i);
            i = ate;
        } else if (texto.mid(i).startsWith(u"--")) {
            // The newline is left to the default branch, so it still separates the words around
            // the comment.
            const qsizetype fim = texto.indexOf(u'\n', i);
            i = fim < 0 ? n : fim;
        } else if (texto.mid(i).startsWith(u"/*")) {
            const qsizetype fim = texto.indexOf(u"*/", i + 2);
            i = fim < 0 ? n : fim + 2;
            atual += u' ';
        } else if (texto.mid(i).startsWith(terminador)) {
            fecha();
            i += terminador.size();
        } else {
            atual += c;
            ++i;
        }
    }
    // A last statement with no terminator after it is still kept.
    fecha();
    return comandos;
}

namespace {

bool comandoDeDados(const QString &comando)
{
    // The first word is taken up to any whitespace, so "insert\ninto" still counts as a data
    // statement.
    const QString palavra = comando.section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toUpper();
    return palavra == QLatin1String("INSERT") || palavra == QLatin1String("UPDATE")
           || palavra == QLatin1String("DELETE");
}

void executarComando(fb::Connection &conexao, const QString &comando, const fb::Params &valores)
{
    if (!comandoDeDados(comando)) {
        conexao.executeImmediate(comando);
        return;
    }
    auto preparado = conexao.prepare(comando);
    const QStringList nomes = preparado->paramNames();
    for (const QString &nome : nomes) {
        // Every parameter the statement names must have a value. Entries of valores that it does
        // not name are ignored.
        if (!valores.contains(nome))
            throw Erro(QStringLiteral("Parâmetro sem valor: ") + nome);
        preparado->setParam(nome, valores.value(nome));
    }
    preparado->execute();
}

} // namespace

void executarScript(fb::Connection &conexao, const QString &script, const QString &origem,
                    const fb::Params &valores)
{
    const QStringList comandos = dividirScript(script);
    for (const QString &comando : comandos) {
        auto falha = [&](const QString &motivo) {
            return Erro(origem + QStringLiteral(": ") + motivo + QStringLiteral("\nNo comando: ")
                        + comando.left(160).simplified());
        };
        try {
            executarComando(conexao, comando, valores);
        } catch (const fb::EngineError &e) {
            throw falha(e.message());
        } catch (const fb::UsageError &e) {
            throw falha(e.message());
        } catch (const Erro &e) {
            throw falha(e.mensagem());
        }
    }
}

} // namespace amostra
