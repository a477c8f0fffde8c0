// LerConfiguracao and GravarConfiguracao: the settings file into the
// controls and onto the NF-e and receipt components, and back to the file.
#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/ini_file.h"
#include "issuing/conf/settings_table.h"
#include "receipt/fis_nfe_danfe_fr.h"

namespace {

// An ordinal of a list, 0 when nothing is chosen.
int Ordinal(const TValueCombo &c) { return c.ItemIndex < 0 ? 0 : c.ItemIndex; }

// The wait settings: a number of 1000 or more is milliseconds, a smaller one seconds.
uint32_t Milissegundos(const QString &texto)
{
    const int n = StrToInt(texto);
    return uint32_t(n >= 1000 ? n : n * 1000);
}

} // namespace

void TfrmConfFIS::LerConfiguracao()
{
    const TMemIniFile ini(FArquivoIni);
    TConfiguracoesNFe &conf = FDm.FisNFCE.Configuracoes();

    LerSecaoConf(ini, *this, QStringLiteral("Certificado"), FPastaPrograma);
    conf.Certificados().SetArquivoPFX(edtCaminho.Text);
    conf.Certificados().SetSenha(ToCp1252(edtSenha.Text));
    conf.Certificados().SetNumeroSerie(edtNumSerie.Text);

    LerSecaoConf(ini, *this, QStringLiteral("Geral"), FPastaPrograma);
    FDm.FisNFCE.SetDANFE(&FDanfe);

    FDm.FisNFCE.SSL().DescarregarCertificado();
    conf.Geral().SetSSLLib(TSSLLib(Ordinal(cbSSLLib)));
    conf.Geral().SetSSLCryptLib(TSSLCryptLib(Ordinal(cbCryptLib)));
    conf.Geral().SetSSLHttpLib(TSSLHttpLib(Ordinal(cbHttpLib)));
    conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib(Ordinal(cbXmlSignLib)));
    cbSSLLib.ItemIndex = int(conf.Geral().SSLLib());
    cbCryptLib.ItemIndex = int(conf.Geral().SSLCryptLib());
    cbHttpLib.ItemIndex = int(conf.Geral().SSLHttpLib());
    cbXmlSignLib.ItemIndex = int(conf.Geral().SSLXmlSignLib());

    conf.Geral().AtualizarXMLCancelado = cbxAtualizarXML.Checked;
    conf.Geral().ExibirErroSchema = cbxExibirErroSchema.Checked;
    conf.Geral().RetirarAcentos = cbxRetirarAcentos.Checked;
    conf.Geral().SetFormatoAlerta(edtFormatoAlerta.Text);
    conf.Geral().SetFormaEmissao(pcnConversao::teNormal);
    conf.Geral().SetModeloDF(pcnConversao::moNFCe);
    conf.Geral().VersaoDF = pcnConversao::TpcnVersaoDF(Ordinal(cbVersaoDF));
    conf.Geral().SetIdCSC(edtIdToken.Text);
    conf.Geral().SetCSC(edtToken.Text);
    conf.Geral().Salvar = ckSalvar.Checked;
    conf.Geral().VersaoQRCode = pcnConversao::veqr200;

    LerSecaoConf(ini, *this, QStringLiteral("WebService"), FPastaPrograma);
    LerSecaoConf(ini, *this, QStringLiteral("Proxy"), FPastaPrograma);
    TWebServicesConf &ws = conf.WebServices();
    ws.SetUF(cbUF.Text());
    bool ok = false;
    ws.SetAmbiente(pcnConversao::StrToTpAmb(ok, QString::number(Ordinal(rgTipoAmb) + 1)));
    ws.Visualizar = cbxVisualizar.Checked;
    ws.Salvar = cbxSalvarSOAP.Checked;
    ws.AjustaAguardaConsultaRet = cbxAjustarAut.Checked;
    if (!edtAguardar.Text.isEmpty())
        ws.AguardarConsultaRet = Milissegundos(edtAguardar.Text);
    else
        edtAguardar.Text = QString::number(ws.AguardarConsultaRet);
    if (!edtTentativas.Text.isEmpty())
        ws.SetTentativas(StrToInt(edtTentativas.Text));
    else
        edtTentativas.Text = QString::number(ws.Tentativas());
    if (!edtIntervalo.Text.isEmpty())
        ws.SetIntervaloTentativas(Milissegundos(edtIntervalo.Text));
    else
        edtIntervalo.Text = QString::number(ws.IntervaloTentativas());
    ws.SetTimeOut(seTimeOut.Value);
    ws.SetProxyHost(edtProxyHost.Text);
    ws.SetProxyPort(edtProxyPorta.Text);
    ws.SetProxyUser(edtProxyUser.Text);
    ws.SetProxyPass(edtProxySenha.Text);
    FDm.FisNFCE.SSL().SSLType = TSSLType(Ordinal(cbSSLType));
    ws.SetArquivoCA(edtArquivoCA.Text);

    LerSecaoConf(ini, *this, QStringLiteral("Arquivos"), FPastaPrograma);
    TArquivosConfNFe &arq = conf.Arquivos();
    arq.Salvar = cbxSalvarArqs.Checked;
    arq.SetSepararPorMes(cbxPastaMensal.Checked);
    arq.AdicionarLiteral = cbxAdicionaLiteral.Checked;
    arq.EmissaoPathNFe = cbxEmissaoPathNFe.Checked;
    arq.SalvarEvento = cbxSalvaPathEvento.Checked;
    arq.SepararPorCNPJ = cbxSepararPorCNPJ.Checked;
    arq.SepararPorModelo = cbxSepararPorModelo.Checked;
    arq.SetPathSalvar(edtPathLogs.Text);
    arq.SetPathSchemas(edtPathSchemas.Text);
    arq.PathNFe = edtPathNFe.Text;
    arq.PathInu = edtPathInu.Text;
    arq.PathEvento = edtPathEvento.Text;
    // The services file lies in the program folder, as the settings file does.
    if (!FPastaPrograma.isEmpty())
        arq.SetIniServicos(FPastaPrograma + u'/' + ws.ResourceName + QStringLiteral(".ini"));

    LerSecaoConf(ini, *this, QStringLiteral("Email"), FPastaPrograma);

    LerSecaoConf(ini, *this, QStringLiteral("DANFE"), FPastaPrograma);
    if (FDm.FisNFCE.DANFE()) {
        FDanfe.SetTipoDANFE(pcnConversao::StrToTpImp(ok, QString::number(Ordinal(rgTipoDanfe) + 1)));
        FDanfe.Logo = edtLogoMarca.Text;
        // The item lines show vProd, so that they add up to the total; the
        // item's discount goes on a line of its own.
        FDanfe.ImprimeTotalLiquido = false;
    }
}

void TfrmConfFIS::GravarConfiguracao()
{
    TMemIniFile ini(FArquivoIni);
    GravarChavesConf(ini, *this);
    ini.SetOwnerOnly(true);
    ini.UpdateFile();
}

void TfrmConfFIS::btnSalvarConfigClick()
{
    GravarConfiguracao();
    LerConfiguracao();
}
