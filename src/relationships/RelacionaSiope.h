#pragma once

#include "platform/dataset/Provider.h"
#include "platform/dataset/Table.h"
#include "platform/firebird/ResultSet.h"
#include "relationships/Intercambio.h"
#include "relationships/SelecaoCampos.h"

#include <QDate>
#include <QString>
#include <optional>

class Tdm;

namespace relacionamentos {

// The expense-field relationship: the education fichas of the fiscal year
// with their SIOPE field (DESDIS.SIOPE_ID) and that field's information,
// the changes the accountant makes, and their save in one transaction.
// The window and the "campos" command both work through it.
class RelacionaSiope
{
public:
    explicit RelacionaSiope(Tdm &dm);

    // Reads the fichas of the fiscal year (MEXER of CADCLI), under the
    // waiting window; with `somente366` only those of sub-functions 366,
    // 367 and 368 are shown. Returns the number of rows shown.
    int abrir(bool somente366);
    // "<n> Registros Encontrados..."
    QString status() const;

    ds::Table &cdsRelaciona() { return m_cds; }
    const ds::Table &cdsRelaciona() const { return m_cds; }
    QDate DATAINI() const { return m_dataIni; }
    QDate DATAFIM() const { return m_dataFim; }

    // Puts the field `siopeId` and its group name, description and
    // sub-function into the ficha at `posicao`. False, and nothing changes,
    // when the field may not go there (motivoCampo).
    bool definirCampo(int posicao, qint64 siopeId);

    // The fields the picker offers the ficha at `posicao` over all its group
    // labels and answers (SIOPE_ID, GRUPO, DESCRICAO, SUBFUNCAO,
    // CRECHE_PREESCOLA of SIOPE_TIPO, in SIOPE_ID order).
    fb::ResultSet camposPossiveis(int posicao);
    fb::ResultSet camposPossiveis(const FichaCampo &ficha);
    // Why the field may not go to the ficha at `posicao`, naming both; empty
    // when it may: a field SIOPE_TIPO lacks, or one the picker never offers
    // that ficha (by its sub-function, resource kind and crèche mark). The
    // one rule of the window, the command and the import of a file.
    QString motivoCampo(int posicao, qint64 siopeId);
    // The same for a ficha read elsewhere (the check-only run reads the
    // related fichas alone).
    QString motivoCampo(const FichaCampo &ficha, qint64 siopeId);
    // The import of a field file into the fichas, under motivoCampo.
    relacionamento::Destino destinoImportacao();
    // "Limpar Campo [SIOPE]" and "Limpar Todos [SIOPE]" (the rows shown);
    // only the change log changes.
    void limparCampo(int posicao);
    void limparTodos();
    // Re-index on a column's field (title click).
    void ordenarPor(const QString &campo);

    bool pendentes() const { return m_cds.isOpen() && m_cds.hasChanges(); }

    // Applies every change in one transaction on Conexao: commits when no
    // row failed, else rolls back and keeps every change pending (each
    // distinct failure is reported by the database error translation).
    // Unless `pelaPergunta`, a committed save shows its success message.
    // Returns true when it committed.
    bool salvar(bool pelaPergunta = false);

    // The close question when there are pending changes; Yes saves. Returns
    // false when the window must stay open (the save failed).
    bool perguntarAntesDeFechar();

    // The statement of the fichas (parameters DATAINI and DATAFIM).
    static const QString &sqlFichas();

    static const QString SALVO;    // "Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]"
    static const QString PERGUNTA; // "Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"

private:
    FichaCampo fichaCampo(int posicao) const;
    const fb::ResultSet &tipos(); // SIOPE_TIPO, read once

    Tdm &m_dm;
    ds::Table m_cds;
    ds::Provider m_provider;
    QDate m_dataIni;
    QDate m_dataFim;
    std::optional<fb::ResultSet> m_tipos; // SIOPE_TIPO, read once
};

} // namespace relacionamentos
