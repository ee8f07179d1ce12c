// Remakes the screenshots of the README: the main window, the generation
// window as the user sees it after a run on a sample installation (once
// the closing message is gone), the first page of each report of that run,
// the expense-field relationship window with its field picker and the
// picker's help, the revenue relationship editor with one code cleared
// (drawn red, pending), the deductions' editor, the comparison of the 6th
// bimester with the 5th, then the three parameter dialogs and the list of
// pending problems with the detail of the first. The run's last
// question is shown for real, with the real waiting window, and the whole
// screen photographed: nothing covers it.
//   siope_capturas INSTALACAO PASTA_DAS_IMAGENS
#include "QuandoModal.h"

#include "desktop/CamposJanela.h"
#include "desktop/ComparacaoJanela.h"
#include "generation/ComparacaoBimestres.h"
#include "desktop/EDInfantil.h"
#include "desktop/GerarBimestral.h"
#include "desktop/HelpJanela.h"
#include "desktop/Pendencias.h"
#include "generation/Pendencias.h"
#include "generation/Valores.h"
#include "desktop/RecursoProprio.h"
#include "desktop/Vinculo.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "platform/ui/NoWait.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/ScriptedMessages.h"
#include "desktop/NaThreadDasJanelas.h"
#include "desktop/QtMessages.h"
#include "desktop/QtWait.h"
#include "platform/report/Render.h"
#include "reports/Relatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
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

// The boxes of the run answered by the script; the last question of the run
// (the expenses SIOPE will not import) also shown as the accountant sees
// it, over the waiting window, and the screen photographed before "Não".
class PerguntaFotografada : public ui::MessagePort
{
public:
    PerguntaFotografada(ui::ScriptedMessages &roteiro, QWidget *dono, QString arquivo)
        : m_roteiro(roteiro), m_arquivo(std::move(arquivo))
    {
        m_real.definirDono(dono);
    }
    ui::Button show(const ui::MessageBox &box) override
    {
        const ui::Button resposta = m_roteiro.show(box);
        if (!box.text.startsWith(QStringLiteral("Existem Despesas Que Não Serão Importadas")))
            return resposta;
        // The run asks from its own thread: the box and its photograph on the windows'.
        desktop::naThreadDasJanelas([&] {
            quandoModal<QMessageBox>([this](QMessageBox *caixa) {
                // Time for the box to paint (and for anything that would cover it).
                QTimer::singleShot(500, caixa, [this, caixa] {
                    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(m_arquivo);
                    QTextStream(stdout) << (ok ? "Gravada " : "Falhou ") << m_arquivo << Qt::endl;
                    caixa->button(QMessageBox::No)->click();
                });
            });
            m_real.show(box);
        });
        return resposta;
    }
    int choose(const ui::Choice &choice) override { return m_roteiro.choose(choice); }

private:
    ui::ScriptedMessages &m_roteiro;
    desktop::QtMessages m_real;
    QString m_arquivo;
};

// The expense-field relationship window on the fichas of 366, then F2 on
// one of them: the picker after a click on group 1, and its help.
bool capturarCampos(TfrmPrincipalSIOPE2017 &principal, ui::ScriptedMessages &mensagens, const QDir &imagens)
{
    mensagens.answer(ui::Button::Yes);
    principal.este1->trigger();
    TFRelacionaSIOPE *janela = principal.FRelacionaSIOPE;
    if (!janela)
        return false;
    const ds::Table &fichas = janela->dados().cdsRelaciona();
    janela->DBGrid1->setCurrentIndex(janela->DBGrid1->model()->index(fichas.find(QStringLiteral("FICHA"), 109), 1));
    bool ok = salvar(&principal, imagens.filePath(QStringLiteral("campos-siope.png")));

    quandoModal<TFCampos>([&](TFCampos *campos) {
        campos->lblGrupos.first()->click();
        ok = salvar(campos, imagens.filePath(QStringLiteral("campos-siope-lista.png"))) && ok;
        quandoModal<TfrmHelp>([&](TfrmHelp *ajuda) {
            ok = salvar(ajuda, imagens.filePath(QStringLiteral("campos-siope-ajuda.png"))) && ok;
            ajuda->close();
        });
        campos->BitHelp->click();
        campos->reject();
    });
    janela->DBGrid1F2();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));
    ui::installQtTranslations();
    geracao::usarFormatoBrasileiroSemRegiao();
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
    principal.mostrarMaximizada();
    if (!salvar(&principal, imagens.filePath(QStringLiteral("janela-principal.png"))))
        return 1;

    principal.spGera->click();
    TfrmGerarBimestral *geracao = principal.frmGerarBimestral;
    geracao->edCaminho->setText(QDir::temp().filePath(QStringLiteral("siope-captura.csv")));
    // The 5th bimester first, for the comparison window of the 6th.
    geracao->cboReferencia->setCurrentIndex(4);
    mensagens.answer({ui::Button::No, ui::Button::No});
    geracao->btnGeraArq->click();
    mensagens.clear();
    mensagens.answer({ui::Button::No, ui::Button::No});
    geracao->cboReferencia->setCurrentIndex(5);
    {
        // The run with the real waiting window; its last question on screen.
        desktop::QtWait esperaReal;
        PerguntaFotografada pergunta(mensagens, &principal, imagens.filePath(QStringLiteral("pergunta-final.png")));
        ui::installPorts({&pergunta, &janelas, &esperaReal});
        geracao->btnGeraArq->click();
        ui::installPorts({&mensagens, &janelas, &espera});
    }
    for (const QString &texto : mensagens.texts())
        QTextStream(stdout) << "Mensagem: " << QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
    if (!mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")))
        return 1;
    if (!salvar(&principal, imagens.filePath(QStringLiteral("geracao.png"))))
        return 1;

    // The first page of each report of the run, as it prints.
    const QString pastaDados = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D")));
    for (relatorios::Relatorio r : relatorios::todos()) {
        const report::Report relatorio = relatorios::montar(r, pastaDados, dm.ANO, geracao->lblNome->text());
        const QString arquivo =
            imagens.filePath(QStringLiteral("relatorio-") + relatorios::nomeComando(r) + QStringLiteral(".png"));
        const bool ok = report::Renderer(relatorio, QLocale(QLocale::Portuguese, QLocale::Brazil)).image(0, 100).save(arquivo);
        QTextStream(stdout) << (ok ? "Gravada " : "Falhou ") << arquivo << Qt::endl;
        if (!ok)
            return 1;
    }

    // The expense-field window replaces the generation window as the child.
    const geracao::Escolhas escolhas = geracao->escolhas();
    if (!capturarCampos(principal, mensagens, imagens))
        return 1;

    TFRelacionar relacionar(dm, relacionamento::Tipo::Receita, &principal);
    relacionar.resize(1000, 600);
    relacionar.show();
    QCoreApplication::processEvents();
    relacionamento::Conjunto &receitas = relacionar.logica().conjunto(relacionamento::Exercicio::Atual);
    const int linha = receitas.tabela().find(QStringLiteral("CODRE"), QStringLiteral("1721.01.05"));
    relacionar.gradeVisivel()->setCurrentIndex(relacionar.gradeVisivel()->model()->index(linha, 0));
    relacionar.LimparCampo1Click();
    relacionar.gradeVisivel()->setCurrentIndex(relacionar.gradeVisivel()->model()->index(linha + 2, 2));
    if (!salvar(&relacionar, imagens.filePath(QStringLiteral("relacionamento.png"))))
        return 1;
    relacionar.hide(); // its pending change is not saved

    // The deductions' codes whole in their column.
    TFRelacionar deducoes(dm, relacionamento::Tipo::Deducao, &principal);
    deducoes.show();
    if (!salvar(&deducoes, imagens.filePath(QStringLiteral("relacionamento-deducoes.png"))))
        return 1;
    deducoes.hide();

    // The comparison of the 6th bimester with the 5th, sized to the screen.
    {
        desktop::TfrmComparacao comparacao(
            geracao::compararBimestre(config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D"))), 6, false),
            &principal);
        comparacao.show();
        if (!salvar(&comparacao, imagens.filePath(QStringLiteral("comparacao.png"))))
            return 1;
    }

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
    TfrmPendencias pendencias([&dm, &escolhas] { return geracao::verificarPendencias(dm, escolhas); });
    pendencias.show();
    pendencias.atualizar();
    return salvar(&pendencias, imagens.filePath(QStringLiteral("pendencias.png"))) ? 0 : 1;
}
