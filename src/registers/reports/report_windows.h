// The report windows offered to the main window's menu through the window
// registry (TfrmRelVendas, TfrmRelEstoque, TfrmRelProdutos, TfrmRelMovProd).
// Each time one is opened it takes of the main window what `principal` gives.
//
//   RegistrarRelatorios([&frm] {
//       return TPrincipalCadastro{&frm.qryConsultaFB, &frm.qryComandoFB, frm.cadImport, SettingsFileName()};
//   });
//   ShowRegisteredWindow("TfrmRelVendas", &frm);   // the menu item "NFCE - VENDAS"
#pragma once

#include "registers/register_host.h"

#include <functional>

void RegistrarRelatorios(std::function<TPrincipalCadastro()> principal);
