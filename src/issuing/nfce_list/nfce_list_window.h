// The NFC-e list offered through the window registry ("TfrmConsultaNFCE",
// F7 on the counter), and the default grant of its support right.
//
//   RegistrarConsultaNFCE([&] { return TConsultaNFCEHost{&dm.conexFDB, &dm.adConexao, &dm.FisNFCE, frmConfFIS}; });
//   ConcedeDireitoAtuChave(*userCTRL, "VARNEL");   // the support login may set keys by hand
#pragma once

#include "issuing/nfce_list/frm_consulta_nfce.h"

#include <functional>

// The host is asked each time the list opens.
void RegistrarConsultaNFCE(std::function<TConsultaNFCEHost()> host);

// Offers the right to "ATUALIZA CHAVE" in the user management and grants it
// to the user of that login (nothing when there is no such user, or the
// right is already granted).
void ConcedeDireitoAtuChave(TUserControl &uc, const QString &login);
