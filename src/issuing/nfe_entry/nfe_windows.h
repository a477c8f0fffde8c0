// The NF-e windows offered through the window registry: the entry window
// "TfrmVenda" (the menu's "EMISSÃO NFe") and the list "TfrmConsultaNFe",
// on the data module's connection, handing their notes to the issuing
// service (frmConfFIS) and its NF-e component FisNFCE.
//
//   RegistrarJanelasNFe(dm);
//   ShowRegisteredWindow("TfrmVenda", frmPrincipal);
#pragma once

class TdmConexao;

// The data module must outlive the registrations.
void RegistrarJanelasNFe(TdmConexao &dm);
