#pragma once

#include "accounting_service/uIPCASP.h"

#include <memory>

class TPCASP : public IPCASP
{
public:
    // Reads the entity's chart settings and the state's settings of the
    // reference database; any failing statement propagates (a missing
    // reference database or table stops the creation).
    TPCASP(const QString &Estado, const QString &Exercicio,
           std::shared_ptr<IPCASPDataAccess> DataAccess);

    QString FiltroRecursoProprio(const QString &alias) const override;

    const QString &Estado() const { return FEstado; }
    const QString &Exercicio() const { return FExercicio; }

private:
    QString FEstado;
    QString FExercicio;
    std::shared_ptr<IPCASPDataAccess> FDataAccess;
};
