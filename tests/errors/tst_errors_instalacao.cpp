// Installation of the handler: before the first settings lookup the default
// display shows the raw text; from it on, AppException is the application's
// exception event, installed again at every lookup.
#include "ApoioErros.h"

#include "config/Locais.h"
#include "errors/uAppException.h"
#include "platform/dataset/DataError.h"

#include <QtTest>

using namespace testeerros;

class TstErrosInstalacao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void instaladoNaPrimeiraLocalizacao();
};

void TstErrosInstalacao::instaladoNaPrimeiraLocalizacao()
{
    Instalacao instalacao(false);
    const auto chaveViolada = [] {
        errors::tratarExcecao(std::make_exception_ptr(ds::DataError(QStringLiteral("Key violation"))));
    };
    const Caixa padrao{QCoreApplication::applicationName(), QStringLiteral("Key violation"),
                       ui::Icon::Error, true};
    const Caixa traduzida = aviso(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));

    PortasGravadas portas;
    // A lookup before the entry prepared the installation changes nothing.
    config::CaminhoIni(QStringLiteral("TAVU.INI"));
    QVERIFY(!errors::frmAppException());
    chaveViolada();
    // Prepared, but no lookup yet: still the default display, which also
    // stays silent for an abandon and lets the end of the program through.
    errors::prepararInstalacao();
    QVERIFY(!errors::frmAppException());
    chaveViolada();
    errors::tratarExcecao(std::make_exception_ptr(ui::Abort()));
    QVERIFY_THROWS_EXCEPTION(ui::ProgramEnd, errors::tratarExcecao(std::make_exception_ptr(ui::ProgramEnd())));
    conferir(portas.mensagens, {padrao, padrao});
    portas.mensagens.clear();

    config::CaminhoIni(QStringLiteral("TAVU.INI"));
    errors::TfrmAppException *const frm = errors::frmAppException();
    QVERIFY(frm);
    chaveViolada();

    // Someone else took the event; the next lookup gives it back to the one
    // and only handler object.
    errors::definirEventoExcecao({});
    chaveViolada();
    config::CaminhoBase(QStringLiteral("B"));
    QCOMPARE(errors::frmAppException(), frm);
    chaveViolada();
    QVERIFY_THROWS_EXCEPTION(ui::ProgramEnd, errors::tratarExcecao(std::make_exception_ptr(ui::ProgramEnd())));

    conferir(portas.mensagens, {traduzida, padrao, traduzida});
    config::aoLocalizarConfiguracao({});
}

QTEST_GUILESS_MAIN(TstErrosInstalacao)
#include "tst_errors_instalacao.moc"
