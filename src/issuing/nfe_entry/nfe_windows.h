// The NF-e windows offered through the window registry: the entry window
// "TfrmVenda" (the menu's "EMISSÃO NFe") and the list "TfrmConsultaNFe",
// on the data module's connection, handing their notes to the issuing
// service (frmConfFIS) and its NF-e component.
//
//   RegistrarJanelasNFe(dm, SettingsFileName());
//   ShowRegisteredWindow("TfrmVenda", frmPrincipal);
#pragma once

#include "issuing/nfe_entry/nfe_service.h"

#include <functional>
#include <memory>

class QString;
class TdmConexao;
class TfrmConfFIS;

// The NF-e operations of an issuing service and the status service and
// emission form of its NF-e component; `conf` gives the service in use at
// each call (the main window makes it after the login).
std::unique_ptr<TServicoNFe> ServicoNFeDoEmissor(std::function<TfrmConfFIS &()> conf);

// The data module must outlive the registrations; `arquivoIni` is the
// settings file whose section NF numbers the notes.
void RegistrarJanelasNFe(TdmConexao &dm, const QString &arquivoIni);
