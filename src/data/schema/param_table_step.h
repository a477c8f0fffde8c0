// The parameter-table step: creates NFCE_PARAM and brings it up to date
// (and adds UCIMAGE to the user-control users table), every statement on its
// own with its error ignored, since what already exists fails harmlessly.
//
//   pAtualizaTabelaParametros(dmConexao->conexFDB, edHostFDB, edCamFDB, formVisivel);
#pragma once

#include <QString>
#include <QStringList>

class TZConnection;

// The statements of the step, in order.
QStringList ComandosTabelaParametros();

// Closes the connection, points it at host and database and opens it ("FDB -
// ERRO DE CONECAO" and false when that fails); then runs the statements.
// When the window is shown, "Tabela Parametros Atualizada com Sucesso!".
bool pAtualizaTabelaParametros(TZConnection &conexFDB, const QString &host, const QString &database,
                               bool formVisivel);
