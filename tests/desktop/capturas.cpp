// Remakes the screenshots of the README: the main window, then the
// generation window after a run on a sample installation, then the three
// parameter dialogs.
//   siope_capturas INSTALACAO PASTA_DAS_IMAGENS
#include "desktop/EDInfantil.h"
#include "desktop/GerarBimestral.h"
#include "desktop/Pendencias.h"
#include "generation/Pendencias.h"
#include "desktop/RecursoProprio.h"
#include "desktop/Vinculo.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtWindows.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "platform/ui/NoWait.h"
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

// Answers as scripted, and photographs the main window behind the closing
// message: the status list complete, the gauges at their last values.
class MensagensComCaptura : public ui::ScriptedMessages
{
public:
    QWidget *janela = nullptr;
    QString arquivo;
    bool gravou = false;

    ui::Button show(const ui::MessageBox &box) override
    {
        if (janela && box.text == QLatin1String("Arquivos Gerados Com Sucesso!"))
            gravou = salvar(janela, arquivo);
        return ui::ScriptedMessages::show(box);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));
    if (argc != 3) {
        QTextStream(stderr) << "Uso: siope_capturas INSTALACAO PASTA_DAS_IMAGENS" << Qt::endl;
        return 2;
    }
    config::definirPastaPrograma(QString::fromLocal8Bit(argv[1]));
    const QDir imagens(QString::fromLocal8Bit(argv[2]));

    // Unattended: no list preview; every other box takes its default.
    MensagensComCaptura mensagens;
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
    mensagens.janela = &principal;
    mensagens.arquivo = imagens.filePath(QStringLiteral("geracao.png"));
    geracao->btnGeraArq->click();
    for (const QString &texto : mensagens.texts())
        QTextStream(stdout) << "Mensagem: " << QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
    if (!mensagens.gravou)
        return 1;

    // The parameter dialogs; one infant-education ficha left unclassified
    // shows the third glyph.
    dm.Conexao.execute(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 163"));
    TFrmVinculo vinculo(dm);
    vinculo.show();
    TfrmRecursos recursos(dm);
    recursos.show();
    TfrmEDInfantil edInfantil(dm);
    edInfantil.show();
    const bool ok = salvar(&vinculo, imagens.filePath(QStringLiteral("parametros-vinculos.png")))
                    && salvar(&recursos, imagens.filePath(QStringLiteral("parametros-recursos.png")))
                    && salvar(&edInfantil, imagens.filePath(QStringLiteral("parametros-educacao-infantil.png")));
    edInfantil.hide(); // not through Esc: nothing to save
    if (!ok)
        return 1;

    // The list of pending problems, with one revenue ficha left unrelated.
    dm.Conexao.execute(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 3"));
    TfrmPendencias pendencias([&dm, geracao] { return geracao::verificarPendencias(dm, geracao->escolhas()); });
    pendencias.atualizar();
    pendencias.resize(1180, 520);
    pendencias.show();
    return salvar(&pendencias, imagens.filePath(QStringLiteral("pendencias.png"))) ? 0 : 1;
}
