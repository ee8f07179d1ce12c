#pragma once

#include "platform/dataset/Table.h"
#include "relationships/FalhasGravacao.h"
#include "relationships/ListaSiope.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Tdm;
namespace fb
{
class Connection;
}

// The logic of the relationship editor (TFRelacionar): the datasets of
// the revenue, deduction and expense codes with their SIOPE code
// (CONTA_SIOPE), F2 with the code list picker, the clear actions, the
// automatic relationship and the save. The window only forwards to it.
namespace relacionamento
{

enum class Tipo { Receita, Deducao, Despesa };
enum class Exercicio { Atual, Seguinte };

inline const QString CONTA_SIOPE = QStringLiteral("CONTA_SIOPE");

struct Coluna {
    QString campo;
    QString titulo;
};

// One sub-tab's dataset: its statement, the table it fills, and the save
// of its change log by key on its year's connection.
class Conjunto
{
  public:
    Conjunto(Tdm &dm, Tipo tipo, Exercicio exercicio);

    Tipo tipo() const { return m_tipo; }
    Exercicio exercicio() const { return m_exercicio; }
    QString sql() const;
    fb::Connection &conexao() const;

    // Runs the statement again: pending changes are dropped.
    void abrir();
    ds::Table &tabela() { return m_tabela; }
    const ds::Table &tabela() const { return m_tabela; }

    QString campoCodigo() const;    // CODRE, CODRE_REF or CATEC
    QString campoDescricao() const; // NOMRE or NOME
    QList<Coluna> colunas() const;  // grid columns, first the SIOPE code

    int pendentes() const; // rows changed since the last save

    // The row ids of the rows whose code (CODRE, CODRE_REF or CATEC) is
    // `codigo` and, when given, whose FICHA is `ficha` (no code given: any).
    QList<int> selecionar(const QString &codigo, std::optional<qint64> ficha) const;

    // Applies the change log in one transaction: committed and merged when
    // every row was written; otherwise rolled back, every change kept
    // pending and the failed rows returned.
    QList<Falha> gravar();

  private:
    Tdm &m_dm;
    Tipo m_tipo;
    Exercicio m_exercicio;
    ds::Table m_tabela;
};

// What F2 hands the code list picker.
struct PedidoLista {
    QString arquivo;
    QString titulo; // title panel
    QString codigo; // initial code filter
    QString status; // status line
};

// The entry the user chose in the picker.
struct EntradaLista {
    QString codigo;
    QString chave;
};

// The longest SIOPE code the relationship columns hold.
constexpr int TAMANHO_CONTA = 25;

inline const QString RECUSA_TITULO = QStringLiteral("A Conta Relacionada Não Pode Ser Título!");
inline const QString RECUSA_DEDUCAO =
    QStringLiteral("A Conta Relacionada Não é um Conta de Dedução!");

// Why a SIOPE code may not be stored in a row of `tipo`; empty when it
// may. The one rule of every door: F2 and the picker, the command line, the
// automatic relationship, the import of a file. In order: the code as text
// (regras::motivoTextoCodigo: empty, control characters, blanks), longer
// than the column, the list not loaded, not in the list (revenue and
// deduction: the very code; expense: the code or, as the run reads expense
// codes, the beginning of an entry SIOPE imports), a title (CHAVE empty or
// "N"), for a deduction a code not beginning with "49". The code is shown
// between quotes.
QString motivoRecusa(Tipo tipo, const QString &codigo, const ListaSiope &lista);

// Why a row of the grid is painted red (its SIOPE code column): empty when
// it is not. "sem relacionamento", "título", "não importável".
QString situacaoConta(const QString &conta, const ListaSiope &lista);

// "1 Registro Encontrado...", "<n> Registros Encontrados...": how many
// rows a relationship grid shows, in its status bar.
QString registrosEncontrados(qsizetype quantos);

// The picker, shown by the window (TFLista) or scripted by tests.
class EscolhaLista
{
  public:
    virtual ~EscolhaLista() = default;
    // The chosen entry on OK; nothing on cancel.
    virtual std::optional<EntradaLista> escolher(const PedidoLista &pedido) = 0;
};

class Relacionar
{
  public:
    // Disconnects Conexao: the first statement reconnects it.
    Relacionar(Tdm &dm, Tipo tipo);
    ~Relacionar();

    Tipo tipo() const { return m_tipo; }
    Tdm &dm() { return m_dm; }
    QString titulo() const;            // the title label
    bool automaticoDisponivel() const; // revenue and expense
    QString legendaAba(Exercicio exercicio) const;
    QString anoSeguinte() const;

    Conjunto &conjunto(Exercicio exercicio);
    const ListaSiope &lista() const { return m_lista; }
    QString arquivoLista() const; // the kind's list file in the TABDEF folder

    // Show: finds whether the next year's database opens, opens the
    // current-year dataset, loads the list (message when missing).
    // Returns the status bar text.
    QString FormShow();
    bool temExercicioSeguinte() const { return m_temSeguinte; }

    // Sub-tab change: asks to save the dataset left when it has changes,
    // then reopens the one entered. Returns the status bar text.
    QString trocarAba(Exercicio sai, Exercicio entra);

    // F2 on the row at `posicao`: checks the list file (message when
    // missing), asks the picker and writes the chosen code. Returns how many
    // rows were written (0 when cancelled or refused).
    int F2(Exercicio exercicio, int posicao, EscolhaLista &picker);
    std::optional<PedidoLista> pedidoF2(Exercicio exercicio, int posicao);
    // The chosen entry written as F2 writes it, the refusal shown.
    int aplicarEscolha(Exercicio exercicio, int posicao, const EntradaLista &escolha);

    // What relating the row `rowId` to `escolha` does: the refusal (and
    // nothing written), or the ids of the rows written. The row's code is
    // read before anything is written, so the rows reached are those of
    // the row chosen whatever the order moves meanwhile.
    struct Resultado {
        QString recusa;
        QList<int> escritas;
    };
    Resultado relacionarLinha(Exercicio exercicio, int rowId, const EntradaLista &escolha);
    // `codigo` chosen as from the picker: refused when the list is missing
    // or does not hold it; otherwise relacionarLinha with its CHAVE.
    Resultado relacionarCodigo(Exercicio exercicio, int rowId, const QString &codigo);

    void limparCampo(Exercicio exercicio, int posicao);
    void limparLinha(Exercicio exercicio, int rowId);
    void limparTodos(Exercicio exercicio);

    // The automatic relationship; the rows it related (row ids), or nothing
    // when the list file is missing.
    std::optional<QList<int>> relacionarAutomatico(Exercicio exercicio);

    // What the automatic relationship chose for a row, for the accountant
    // to review before saving: the SIOPE entry's own description, and how
    // many characters of the row's code it had to drop to find an entry
    // (0: an entry begins with the whole code; the code's length: any
    // entry of the kind).
    struct EscolhaAutomatica {
        QString conta;
        QString descricaoSiope;
        int encurtado = 0;
        bool prefixoEncurtado() const { return encurtado > 0; }
    };
    // The choice of the last automatic relationship for the row `rowId`
    // while the row still holds it; nothing otherwise.
    std::optional<EscolhaAutomatica> escolhaAutomatica(Exercicio exercicio, int rowId) const;

    // "&Salvar": with `comMensagem` false when a question started it.
    // Returns the failed rows (shown once, in one message).
    QList<Falha> gravar(Exercicio exercicio, bool comMensagem = true);

    // "&Fechar": the question when the dataset has changes. False when the
    // window must stay open: the save it asked for failed.
    bool fechar(Exercicio exercicio);

    void ordenar(Exercicio exercicio, const QString &campo);

    // The first cell drawn red: no code, or a loaded list with no entry
    // SIOPE imports beginning with it.
    bool codigoEmFalta(Exercicio exercicio, int posicao) const;
    // Why it is red (situacaoConta), empty when it is not.
    QString situacao(Exercicio exercicio, int posicao) const;
    // The row's SIOPE code was chosen by the automatic relationship from a
    // shortened prefix of the row's code: painted apart, to be reviewed.
    bool automaticaEncurtada(Exercicio exercicio, int posicao) const;
    // The list's description of the row's SIOPE code (the column "DESCRIÇÃO
    // SIOPE" beside the row's own description); a choice made with a
    // shortened prefix says so.
    QString descricaoSiope(Exercicio exercicio, int posicao) const;

    bool PENDENTES = false;

  private:
    // False when a save was asked for and failed.
    bool perguntarGravar(Exercicio exercicio);
    void carregarLista();

    Tdm &m_dm;
    Tipo m_tipo;
    bool m_temSeguinte = false;
    std::unique_ptr<Conjunto> m_atual;
    std::unique_ptr<Conjunto> m_seguinte;
    ListaSiope m_lista;
    bool m_falhou[2] = {false, false}; // the last save of the year failed
    QHash<int, EscolhaAutomatica> m_automaticas[2]; // by row id
};

} // namespace relacionamento
