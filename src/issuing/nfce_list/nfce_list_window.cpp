/*
 * Registers a factory for the list window and grants one right by login. The host function is kept
 * and called at each opening, so whatever it refers to must outlive the registration.
 */
#include "issuing/nfce_list/nfce_list_window.h"

#include "platform/ui/window_registry.h"
#include "platform/usercontrol/user_control.h"

void RegistrarConsultaNFCE(std::function<TConsultaNFCEHost()> host)
{
    RegisterWindow(QStringLiteral("TfrmConsultaNFCE"),
                   [host = std::move(host)](QWidget *owner) { return new TfrmConsultaNFCE(host(), owner); });
}

void ConcedeDireitoAtuChave(TUserControl &uc, const QString &login)
{
    uc.AddControlledRight(TfrmConsultaNFCE::kDireitoAtuChave, QStringLiteral("CONSULTA NFCE: ATUALIZA CHAVE"));
    // Logins are compared without regard to case, and the first match ends the search.
    for (const TUserRecord &u : uc.Usuarios())
        if (u.UserLogin.compare(login.trimmed(), Qt::CaseInsensitive) == 0) {
            uc.AddRight(u.UserID, TfrmConsultaNFCE::kDireitoAtuChave);
            return;
        }
}
