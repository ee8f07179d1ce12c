// Remakes the screenshots of the README: the main window, then the
// generation window as the user sees it after a run on a sample
// installation, once the closing message is gone.
//   siope_capturas INSTALACAO PASTA_DAS_IMAGENS
#include "desktop/GerarBimestral.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtWindows.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "platform/ui/NoWait.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

namespace {

bool salvar(QWidget *janela, const QString &arquivo)
{
    QCoreApplication::processEvents();
    janela->repaint();
    QCoreApplication::processEvents();
    const bool ok = janela->grab().save(arquivo);
    QTextStream(stdout) << (ok ? "Gravada " : "Falhou ") << arquivo << Qt::endl;
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));
    ui::installQtTranslations();
    if (argc != 3) {
        QTextStream(stderr) << "Uso: siope_capturas INSTALACAO PASTA_DAS_IMAGENS" << Qt::endl;
        return 2;
    }
    config::definirPastaPrograma(QString::fromLocal8Bit(argv[1]));
    const QDir imagens(QString::fromLocal8Bit(argv[2]));

    // Unattended: no list preview; every other box takes its default.
    ui::ScriptedMessages mensagens;
    desktop::QtWindows janelas;
    ui::NoWait espera;
    ui::installPorts({&mensagens, &janelas, &espera});
    mensagens.answer({ui::Button::No, ui::Button::No});

    Tdm dm;
    TfrmPrincipalSIOPE2017 principal(dm, QStringLiteral("CONTADOR"));
    principal.resize(1200, 760);
    principal.show();
    if (!salvar(&principal, imagens.filePath(QStringLiteral("janela-principal.png"))))
        return 1;

    principal.spGera->click();
    TfrmGerarBimestral *geracao = principal.frmGerarBimestral;
    geracao->cboReferencia->setCurrentIndex(5);
    geracao->edCaminho->setText(QDir::temp().filePath(QStringLiteral("siope-captura.csv")));
    geracao->btnGeraArq->click();
    for (const QString &texto : mensagens.texts())
        QTextStream(stdout) << "Mensagem: " << QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
    if (!mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")))
        return 1;
    return salvar(&principal, imagens.filePath(QStringLiteral("geracao.png"))) ? 0 : 1;
}
