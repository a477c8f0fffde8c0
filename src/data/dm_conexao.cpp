/*
 * The data module is built with fixed starting values, and its address is published in dmConexao
 * until it is destroyed. Nothing connects during construction, so the settings can still replace
 * the values: pCarregaCredenciaisFDB has to run before the database is opened.
 * pGravaCredenciaisFDB writes user and password under the same keys, which lets a later run read
 * them back.
 */
#include "data/dm_conexao.h"

#include "fiscal/core/ini_file.h"
#include "platform/protect/protected_value.h"

TdmConexao *dmConexao = nullptr;

namespace {

const QString kSecao = QStringLiteral("PARAM_CONEXBD");
const QString kUsuario = QStringLiteral("UsuarioFDB");
// Both the INI key and the name passed to ProtectValue and UnprotectValue; writing and reading
// must use the same one.
const QString kSenha = QStringLiteral("SenhaFDB");
const QString kSecaoDANFE = QStringLiteral("DANFE");

} // namespace

const QString TdmConexao::kSistemaPadrao = QStringLiteral("vnFiscor - Sistema Fiscal para o Varejo");
const QString TdmConexao::kSitePadrao = QStringLiteral("www.vnfiscor.example");

void pAplicaValoresProjeto(TFisNFe &fis)
{
    // Taken by reference, since values set on a copy would not reach fis.
    auto &conf = fis.Configuracoes();
    conf.Geral().SetSSLLib(libNone);
    conf.Geral().SetSSLCryptLib(cryNone);
    conf.Geral().SetSSLHttpLib(httpNone);
    conf.Geral().SetSSLXmlSignLib(xsNone);
    conf.Geral().SetFormaEmissao(pcnConversao::teContingencia);
    conf.Geral().SetFormatoAlerta(QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    conf.Geral().VersaoDF = pcnConversao::ve200;
    conf.Geral().AtualizarXMLCancelado = true;
    conf.Geral().VersaoQRCode = pcnConversao::veqr000;
    conf.Arquivos().OrdenacaoPath.clear();
    conf.WebServices().SetUF(QStringLiteral("SP"));
    conf.WebServices().AguardarConsultaRet = 15000;
    conf.WebServices().AjustaAguardaConsultaRet = true;
    conf.WebServices().Salvar = true;
    conf.WebServices().SetTimeOut(20000);
    conf.WebServices().QuebradeLinha = QStringLiteral("|");
    conf.RespTec().IdCSRT = 0;
}

TdmConexao::TdmConexao() : FisNFCE(nullptr), fisDanfe(nullptr)
{
    pAplicaValoresProjeto(FisNFCE);

    conexFDB.Protocol = QStringLiteral("firebird");
    conexFDB.HostName = QStringLiteral("LOCALHOST");
    conexFDB.Port = 3050;
    conexFDB.Database = QStringLiteral("c:\\vn\\estoque\\nfce\\BD\\NFCE.FDB");
    conexFDB.User = QStringLiteral("SYSDBA");
    conexFDB.ClientCodepage = QStringLiteral("UTF8");

    // FisNFCE is declared before fisDanfe, so it is built first and destroyed last, and this
    // pointer stays valid for fisDanfe's whole life.
    fisDanfe.SetFisNFe(&FisNFCE);
    fisDanfe.SetTipoDANFE(pcnConversao::tiNFCe);
    fisDanfe.MostraPreview = false;
    fisDanfe.Sistema = kSistemaPadrao;
    fisDanfe.Site = kSitePadrao;
    fisDanfe.MargemSuperior = 0.8;
    fisDanfe.MargemInferior = 0.8;
    fisDanfe.MargemEsquerda = 0.9;
    fisDanfe.MargemDireita = 0.51;
    fisDanfe.ImprimeTributos = trbSeparadamente;
    fisDanfe.ImprimeNomeFantasia = true;
    // The receipt lists the means of payment.
    fisDanfe.ExibeCampoDePagamento = eipQuadro;

    // Published last, once the members hold their values. A second module takes the pointer over
    // from the first.
    dmConexao = this;
}

TdmConexao::~TdmConexao()
{
    // Only the module the pointer names clears it, so ending an older one leaves a newer one
    // reachable.
    if (dmConexao == this)
        dmConexao = nullptr;
}

void TdmConexao::pCarregaCredenciaisFDB(const TMemIniFile &ini)
{
    conexFDB.User = ini.ReadString(kSecao, kUsuario, QStringLiteral("SYSDBA"));
    // If the stored password does not decrypt, the exception leaves here with User already
    // replaced and Password still at its earlier value.
    conexFDB.Password = Protect::UnprotectValue(ini.ReadString(kSecao, kSenha, QString()), kSenha);
}

void TdmConexao::pCarregaCreditosDANFE(const TMemIniFile &ini)
{
    // An absent key puts the default back, even over a value read earlier.
    fisDanfe.Sistema = ini.ReadString(kSecaoDANFE, QStringLiteral("Sistema"), kSistemaPadrao);
    fisDanfe.Site = ini.ReadString(kSecaoDANFE, QStringLiteral("Site"), kSitePadrao);
}

void TdmConexao::pGravaCredenciaisFDB(TMemIniFile &ini) const
{
    ini.WriteString(kSecao, kUsuario, conexFDB.User);
    // An empty password is written as empty text, not as a protected value.
    ini.WriteString(kSecao, kSenha, conexFDB.Password.isEmpty() ? QString() : Protect::ProtectValue(conexFDB.Password, kSenha));
}
