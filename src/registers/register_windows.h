// The register windows offered to the main window's menu through the window
// registry (TfrmCadCliente, TfrmCadFornec, TfrmCadTrans, TfrmCadProduto,
// TfrmCadCFOP, TfrmEntrada, TfrmAjusteEstoque, TfrmBaixaManual, TfrmConsultaProd). Each
// time one is opened it takes of the main window what `principal` gives then.
//
//   RegistrarCadastros([&frm] {
//       return TPrincipalCadastro{&frm.qryConsultaFB, &frm.qryComandoFB, frm.cadImport, SettingsFileName()};
//   });
//   ShowRegisteredWindow("TfrmCadCliente", &frm);   // the menu item "CLIENTES"
#pragma once

#include "registers/register_host.h"

#include <functional>

void RegistrarCadastros(std::function<TPrincipalCadastro()> principal);
