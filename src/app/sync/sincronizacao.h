// TSincronizacao: the synchronisations screen of the main window: the stock
// recomputation, the CEST, city, customer and product imports from the
// legacy folder and the stock export to it. Each handler runs the work of
// this folder inside the common frame (progress shown, the legacy connection
// reopened and closed at the end, also by an error); an error goes on to the
// caller, and in "TODOS" it ends the chain. The main window holds one,
// connects its menu items to the handlers and gives its progress window.
//
//   TSincronizacao sincronizacao;
//   sincronizacao.grupoProd = "001";          // the parameters' product group
//   sincronizacao.ATUALIZAR_TODOSClick();     // cities, customers, products, CEST
#pragma once

#include <QString>

#include <functional>
#include <memory>

class TProgressoSync;

class TSincronizacao {
public:
    // The product group the product import keeps to (set at start-up).
    QString grupoProd;
    // Makes the progress window a handler shows while it runs (unset: the
    // rows are walked with nothing shown).
    std::function<std::unique_ptr<TProgressoSync>()> janelaProgresso;

    void REPROCESSAMENTO1Click();
    void pacCestClick();
    void ATUALIZAR_TODOSClick();
    void ATUALIZAR_CLIClick();
    void ATUALIZAR_PRODClick();
    void ATUALIZAR_CIDADEClick();
    void ATUALIZAR_ESTOQUEClick();
};
