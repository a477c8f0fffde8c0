// The settings file into the controls and onto the NF-e and receipt
// components, and back to the file (TfrmConfFIS's LerConfiguracao and
// GravarConfiguracao).
#include "issuing/conf/value_controls.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/ini_file.h"
#include "issuing/conf/settings_table.h"
#include "nfe/engine/fis_nfe.h"
#include "receipt/fis_nfe_danfe_fr.h"

namespace {

// An ordinal of a list, 0 when nothing is chosen.
int Ordinal(const TValueCombo &c) { return c.ItemIndex < 0 ? 0 : c.ItemIndex; }

// The wait settings: a number of 1000 or more is milliseconds, a smaller one seconds.
uint32_t Milissegundos(const QString &texto)
{
    // "5" becomes 5000 and "1000" stays 1000, while "999" still counts as seconds and becomes
    // 999000.
    const int n = StrToInt(texto);
    return uint32_t(n >= 1000 ? n : n * 1000);
}

// The chosen state is saved by its text and not by its position, so this order does not reach the
// settings file.
const QStringList kUFs = {
    QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
    QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
    QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
    QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
    QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
    QStringLiteral("SE"), QStringLiteral("TO"),
};

// The value names of the enumerations, in ordinal order.
void Preencher(TValueCombo &lista, QStringList nomes)
{
    // The first entry is chosen at once, so the list has a valid ordinal even before the file is
    // read.
    lista.Items = std::move(nomes);
    lista.ItemIndex = 0;
}

} // namespace

// Has to run before LerArquivo: LerSecaoConf checks a stored index against the number of items and
// turns it into -1 when the list is still empty. The order of the names counts as well, because
// LerArquivo casts the positions straight to enumeration values and the file stores them as
// numbers.
void TControlesConfFIS::PreencherListas()
{
    cbUF.Items = kUFs;
    rgTipoAmb.Items = {QStringLiteral("Produção"), QStringLiteral("Homologação")};
    rgTipoDanfe.Items = {QStringLiteral("Retrato"), QStringLiteral("Paisagem")};
    seTimeOut = {5000, 1000, 999999, 10};
    Preencher(cbSSLLib, {QStringLiteral("libNone"), QStringLiteral("libOpenSSL"), QStringLiteral("libCapicom"),
                         QStringLiteral("libCapicomDelphiSoap"), QStringLiteral("libWinCrypt"), QStringLiteral("libCustom")});
    Preencher(cbCryptLib, {QStringLiteral("cryNone"), QStringLiteral("cryOpenSSL"), QStringLiteral("cryCapicom"),
                           QStringLiteral("cryWinCrypt")});
    Preencher(cbHttpLib, {QStringLiteral("httpNone"), QStringLiteral("httpWinINet"), QStringLiteral("httpWinHttp"),
                          QStringLiteral("httpOpenSSL"), QStringLiteral("httpIndy")});
    Preencher(cbXmlSignLib, {QStringLiteral("xsNone"), QStringLiteral("xsXmlSec"), QStringLiteral("xsMsXml"),
                             QStringLiteral("xsMsXmlCapicom"), QStringLiteral("xsLibXml2")});
    Preencher(cbSSLType, {QStringLiteral("LT_all"), QStringLiteral("LT_SSLv2"), QStringLiteral("LT_SSLv3"),
                          QStringLiteral("LT_TLSv1"), QStringLiteral("LT_TLSv1_1"), QStringLiteral("LT_TLSv1_2"),
                          QStringLiteral("LT_TLSv1_3"), QStringLiteral("LT_SSHv2")});
    Preencher(cbVersaoDF,
              {QStringLiteral("ve200"), QStringLiteral("ve300"), QStringLiteral("ve310"), QStringLiteral("ve400")});
}

// Goes section by section: the keys are read into the controls, and the controls are then carried
// over to the components. Some controls are written back with what a component holds, so that the
// window and a later save agree with it. `pastaPrograma` is the root of the default folders and of
// the services file.
void TControlesConfFIS::LerArquivo(const QString &arquivoIni, const QString &pastaPrograma, TFisNFe &fis,
                                   TFisNFeDANFEFR &danfe)
{
    const TMemIniFile ini(arquivoIni);
    TConfiguracoesNFe &conf = fis.Configuracoes();

    // This section also brings the four library choices; they are applied further down, once the
    // certificate has been unloaded.
    LerSecaoConf(ini, *this, QStringLiteral("Certificado"), pastaPrograma);
    conf.Certificados().SetArquivoPFX(edtCaminho.Text);
    // The control holds Unicode text, while the component takes the password as CP1252 bytes.
    conf.Certificados().SetSenha(ToCp1252(edtSenha.Text));
    conf.Certificados().SetNumeroSerie(edtNumSerie.Text);

    LerSecaoConf(ini, *this, QStringLiteral("Geral"), pastaPrograma);
    fis.SetDANFE(&danfe);

    // Unloaded before the libraries are set, so that a certificate loaded under the former path,
    // password or library does not stay in use.
    fis.SSL().DescarregarCertificado();
    conf.Geral().SetSSLLib(TSSLLib(Ordinal(cbSSLLib)));
    conf.Geral().SetSSLCryptLib(TSSLCryptLib(Ordinal(cbCryptLib)));
    conf.Geral().SetSSLHttpLib(TSSLHttpLib(Ordinal(cbHttpLib)));
    conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib(Ordinal(cbXmlSignLib)));
    // Read back only after all four setters have run, so the lists show the final state of the
    // component, which may differ from what the file asked for.
    cbSSLLib.ItemIndex = int(conf.Geral().SSLLib());
    cbCryptLib.ItemIndex = int(conf.Geral().SSLCryptLib());
    cbHttpLib.ItemIndex = int(conf.Geral().SSLHttpLib());
    cbXmlSignLib.ItemIndex = int(conf.Geral().SSLXmlSignLib());

    conf.Geral().AtualizarXMLCancelado = cbxAtualizarXML.Checked;
    conf.Geral().ExibirErroSchema = cbxExibirErroSchema.Checked;
    conf.Geral().RetirarAcentos = cbxRetirarAcentos.Checked;
    conf.Geral().SetFormatoAlerta(edtFormatoAlerta.Text);
    // The normal emission form, the NFC-e model and the QR code version are not settings: each
    // load puts them back to these values.
    conf.Geral().SetFormaEmissao(pcnConversao::teNormal);
    conf.Geral().SetModeloDF(pcnConversao::moNFCe);
    conf.Geral().VersaoDF = pcnConversao::TpcnVersaoDF(Ordinal(cbVersaoDF));
    conf.Geral().SetIdCSC(edtIdToken.Text);
    conf.Geral().SetCSC(edtToken.Text);
    conf.Geral().Salvar = ckSalvar.Checked;
    conf.Geral().VersaoQRCode = pcnConversao::veqr200;

    LerSecaoConf(ini, *this, QStringLiteral("WebService"), pastaPrograma);
    LerSecaoConf(ini, *this, QStringLiteral("Proxy"), pastaPrograma);
    TWebServicesConf &ws = conf.WebServices();
    ws.SetUF(cbUF.Text());
    bool ok = false;
    // The list counts from 0 and the environment's codes from 1, so position 1, Homologação,
    // becomes "2". Ordinal makes a list without a choice count as position 0.
    ws.SetAmbiente(pcnConversao::StrToTpAmb(ok, QString::number(Ordinal(rgTipoAmb) + 1)));
    ws.Visualizar = cbxVisualizar.Checked;
    ws.Salvar = cbxSalvarSOAP.Checked;
    ws.AjustaAguardaConsultaRet = cbxAjustarAut.Checked;
    // An empty field leaves the component's current value in force and shows it in the control;
    // the attempts and the interval below follow the same rule. The table has a default for these
    // keys when they are absent, so a field can be empty here only when the file holds an empty
    // value.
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
    fis.SSL().SSLType = TSSLType(Ordinal(cbSSLType));
    ws.SetArquivoCA(edtArquivoCA.Text);

    LerSecaoConf(ini, *this, QStringLiteral("Arquivos"), pastaPrograma);
    TArquivosConfNFe &arq = conf.Arquivos();
    arq.Salvar = cbxSalvarArqs.Checked;
    arq.SetSepararPorMes(cbxPastaMensal.Checked);
    arq.AdicionarLiteral = cbxAdicionaLiteral.Checked;
    arq.EmissaoPathNFe = cbxEmissaoPathNFe.Checked;
    arq.SalvarEvento = cbxSalvaPathEvento.Checked;
    arq.SepararPorCNPJ = cbxSepararPorCNPJ.Checked;
    arq.SepararPorModelo = cbxSepararPorModelo.Checked;
    // These two folders were read with the Geral section, where the table keeps their keys, and
    // not with Arquivos.
    arq.SetPathSalvar(edtPathLogs.Text);
    arq.SetPathSchemas(edtPathSchemas.Text);
    arq.PathNFe = edtPathNFe.Text;
    arq.PathInu = edtPathInu.Text;
    arq.PathEvento = edtPathEvento.Text;
    // The services file lies in the program folder, as the settings file does.
    if (!pastaPrograma.isEmpty())
        arq.SetIniServicos(pastaPrograma + u'/' + ws.ResourceName + QStringLiteral(".ini"));

    // These values stay in the controls, from which the mail component is configured at each send.
    LerSecaoConf(ini, *this, QStringLiteral("Email"), pastaPrograma);

    LerSecaoConf(ini, *this, QStringLiteral("DANFE"), pastaPrograma);
    if (fis.DANFE()) {
        // Shifted by one as the environment is: position 0, Retrato, becomes "1" and Paisagem "2".
        danfe.SetTipoDANFE(pcnConversao::StrToTpImp(ok, QString::number(Ordinal(rgTipoDanfe) + 1)));
        danfe.Logo = edtLogoMarca.Text;
        // The item lines show vProd, so that they add up to the total; the
        // item's discount goes on a line of its own.
        danfe.ImprimeTotalLiquido = false;
    }
}

void TControlesConfFIS::GravarArquivo(const QString &arquivoIni) const
{
    // The existing file is loaded first, so keys and sections that the table does not know are
    // still there after the save.
    TMemIniFile ini(arquivoIni);
    GravarChavesConf(ini, *this);
    // Comes before UpdateFile so that it already holds when the file, with its passwords and
    // token, is written; up to that call the changes are only in memory.
    ini.SetOwnerOnly(true);
    ini.UpdateFile();
}
