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
    const QString chave = Protect::UnprotectValue(guardada, kChave);
    cep.SetChaveAcesso(chave);
    if (!guardada.isEmpty() && Protect::NeedsProtecting(guardada, kChave)) {
        ini.WriteString(kSecao, kChave, Protect::ProtectValue(chave, kChave));
        ini.SetOwnerOnly(true);
        ini.UpdateFile();
    }
    cep.SetURL(ini.ReadString(kSecao, QStringLiteral("URL"), QString()));
    // No value, or none above zero, is the lookup's default bound.
    cep.SetTimeOut(ini.ReadInteger(kSecao, QStringLiteral("TimeOut"), 0));
    cep.SetArquivoCA(ini.ReadString(kSecao, QStringLiteral("ArquivoCA"), QString()));
}
