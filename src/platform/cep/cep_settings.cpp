#include "platform/cep/cep_settings.h"

#include "fiscal/core/ini_file.h"
#include "platform/cep/fis_cep.h"
#include "platform/protect/protected_value.h"

namespace {

const QString kSecao = QStringLiteral("CEP");
const QString kChave = QStringLiteral("ChaveAcesso");

} // namespace

void CarregarConfiguracaoCEP(TFisCEP &cep, const QString &arquivoIni)
{
    TMemIniFile ini(arquivoIni);
    const QString guardada = ini.ReadString(kSecao, kChave, QString());
    cep.SetChaveAcesso(Protect::UnprotectValue(guardada, kChave));
    if (!guardada.isEmpty() && !Protect::IsProtected(guardada)) {
        ini.WriteString(kSecao, kChave, Protect::ProtectValue(guardada));
        ini.SetOwnerOnly(true);
        ini.UpdateFile();
    }
    cep.SetURL(ini.ReadString(kSecao, QStringLiteral("URL"), QString()));
    cep.SetTimeOut(ini.ReadInteger(kSecao, QStringLiteral("TimeOut"), kTimeOutCEPPadrao));
    cep.SetArquivoCA(ini.ReadString(kSecao, QStringLiteral("ArquivoCA"), QString()));
}
