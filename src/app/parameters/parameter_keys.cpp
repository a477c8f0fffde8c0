#include "app/parameters/parameter_keys.h"

const std::vector<TChaveParametro> &ChavesParametros()
{
    using T = TfrmParametros;
    static const std::vector<TChaveParametro> chaves{
        {"PARAM_ATUFB", "Automatica", TChaveParametro::Logico, "1", nullptr, &T::chAtuAutFB},
        {"PARAM_ATUFB", "SeqAtu", TChaveParametro::Inteiro, "0", &T::edSeqAtuFB, nullptr},
        {"PARAM_IMPRES", "IMPRESSORA", TChaveParametro::Texto, "", &T::edCamImpressora, nullptr},
        {"PARAM_CONEXBD", "camDBF", TChaveParametro::Texto, "", &T::edCamDBF, nullptr},
        {"PARAM_CONEXBD", "camFDB", TChaveParametro::Texto, "C:\\vn\\ESTOQUE\\nfce\\BD\\NFCE.FDB", &T::edCamFDB, nullptr},
        {"PARAM_CONEXBD", "HostFDB", TChaveParametro::Texto, "LOCALHOST", &T::edHostFDB, nullptr},
        {"PARAM_CONEXBD", "SERVIDOR", TChaveParametro::Logico, "0", nullptr, &T::chServidor},
    };
    return chaves;
}
