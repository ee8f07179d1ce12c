/*
 * Turns a save's failed rows into one message. Each engine error goes through the error handler
 * while a collecting message port is installed, so the texts it would show are gathered per row,
 * and the row's code is read from the table. textoFalhas then joins them, one line per row.
 */
#include "relationships/FalhasGravacao.h"

#include "errors/TrataErros.h"
#include "platform/ui/Ports.h"

#include <QStringList>
#include <optional>

namespace relacionamento
{

namespace
{

// Keeps the texts of the boxes asked for instead of showing them.
class Coletor : public ui::MessagePort
{
  public:
    ui::Button show(const ui::MessageBox &box) override
    {
        // Answering with the default button lets the handler carry on as if the user had accepted
        // it.
        textos << box.text;
        return box.defaultButton;
    }
    QStringList textos;
};

// Installs the collector for one translation and puts the ports back.
class PortaTemporaria
{
  public:
    explicit PortaTemporaria(ui::MessagePort *mensagens) : m_anteriores(ui::ports())
    {
        ui::Ports p = m_anteriores;
        p.messages = mensagens;
        ui::installPorts(p);
    }
    // Runs also when the handler throws, so the previous ports come back in every case.
    ~PortaTemporaria() { ui::installPorts(m_anteriores); }

  private:
    ui::Ports m_anteriores;
};

} // namespace

QList<Falha> traduzirFalhas(const ds::Table &tabela, const QList<ds::ApplyError> &erros,
                            const QString &campoCodigo)
{
    QList<Falha> falhas;
    std::optional<ui::ProgramEnd> fim;
    const int campo = tabela.field(campoCodigo);
    for (const ds::ApplyError &erro : erros) {
        Coletor coletor;
        {
            PortaTemporaria porta(&coletor);
            try {
                errors::TrataErroBanco(erro.message);
            } catch (const ui::ProgramEnd &e) {
                // Kept rather than rethrown, so every row is still translated; a later end
                // overwrites an earlier one.
                fim = e;
            }
        }
        const QString texto =
            coletor.textos.isEmpty() ? erro.message : coletor.textos.join(QStringLiteral("\r\n"));
        falhas.append({erro.rowId, tabela.storageValue(erro.rowId, campo).toString(), texto});
    }
    if (fim)
        throw *fim;
    return falhas;
}

QString textoFalhas(const QList<Falha> &falhas)
{
    QString texto =
        QStringLiteral("Nenhuma alteração foi gravada: ") + QString::number(falhas.size()) +
        (falhas.size() == 1 ? QStringLiteral(" registro foi recusado pela base de dados.")
                            : QStringLiteral(" registros foram recusados pela base de dados.")) +
        QStringLiteral("\r\nAs alterações continuam pendentes.\r\n");
    for (const Falha &f : falhas) {
        QString mensagem = f.mensagem;
        // Line breaks are normalised and empty lines dropped, so "a\r\n\r\nb" becomes "a b" on the
        // row's line.
        mensagem.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        mensagem.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        texto += QStringLiteral("\r\n") + f.codigo + QStringLiteral(": ") +
                 mensagem.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    }
    return texto;
}

} // namespace relacionamento
