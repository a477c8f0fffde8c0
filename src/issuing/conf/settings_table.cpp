/*
 * Ties the keys of the settings file to the members of TControlesConfFIS through one table that
 * drives both reading and writing. A row holds section, key, kind, default and a pointer to the
 * member; the kind decides how the value is converted and which control type the pointer must
 * have. Reading takes one section per call, so that the caller can apply it before going on to the
 * next, while writing goes through the whole table. The order of the rows matters where a default
 * is computed from a control that an earlier row fills.
 */
#include "issuing/conf/settings_table.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/ini_file.h"
#include "platform/protect/protected_value.h"

namespace {

using T = TTipoChave;
using F = TControlesConfFIS;

// A new setting needs a row here to be read and saved at all. Its kind has to match the type of
// its member: Indice and ItemTexto go with a TValueCombo, Texto and Protegido with a TValueEdit,
// and a mismatch compiles but makes std::get throw when the row is used. A null default means one
// computed by PadraoCalculado. VersaoDF must stay above PathSchemas, whose default contains the
// version. Renaming a section or key leaves the values already saved under the old name unread.
const TChaveConf kChaves[] = {
    {u"Certificado", u"SSLLib", T::Indice, u"0", &F::cbSSLLib},
    {u"Certificado", u"CryptLib", T::Indice, u"0", &F::cbCryptLib},
    {u"Certificado", u"HttpLib", T::Indice, u"0", &F::cbHttpLib},
    {u"Certificado", u"XmlSignLib", T::Indice, u"0", &F::cbXmlSignLib},
    {u"Certificado", u"Caminho", T::Texto, u"", &F::edtCaminho},
    {u"Certificado", u"Senha", T::Protegido, u"", &F::edtSenha},
    {u"Certificado", u"NumSerie", T::Texto, u"", &F::edtNumSerie},
    {u"Geral", u"AtualizarXML", T::Logico, u"1", &F::cbxAtualizarXML},
    {u"Geral", u"ExibirErroSchema", T::Logico, u"1", &F::cbxExibirErroSchema},
    {u"Geral", u"FormatoAlerta", T::Texto, u"TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.", &F::edtFormatoAlerta},
    {u"Geral", u"VersaoDF", T::Indice, u"0", &F::cbVersaoDF},
    {u"Geral", u"IdToken", T::Texto, u"", &F::edtIdToken},
    {u"Geral", u"Token", T::Protegido, u"", &F::edtToken},
    {u"Geral", u"RetirarAcentos", T::Logico, u"1", &F::cbxRetirarAcentos},
    {u"Geral", u"Salvar", T::Logico, u"1", &F::ckSalvar},
    {u"Geral", u"PathSalvar", T::Texto, nullptr, &F::edtPathLogs},
    {u"Geral", u"PathSchemas", T::Texto, nullptr, &F::edtPathSchemas},
    {u"WebService", u"UF", T::ItemTexto, u"SP", &F::cbUF},
    {u"WebService", u"Ambiente", T::Indice, u"0", &F::rgTipoAmb},
    {u"WebService", u"Visualizar", T::Logico, u"0", &F::cbxVisualizar},
    {u"WebService", u"SalvarSOAP", T::Logico, u"0", &F::cbxSalvarSOAP},
    {u"WebService", u"AjustarAut", T::Logico, u"0", &F::cbxAjustarAut},
    {u"WebService", u"Aguardar", T::Texto, u"0", &F::edtAguardar},
    {u"WebService", u"Tentativas", T::Texto, u"5", &F::edtTentativas},
    {u"WebService", u"Intervalo", T::Texto, u"0", &F::edtIntervalo},
    {u"WebService", u"TimeOut", T::Inteiro, u"5000", &F::seTimeOut},
    {u"WebService", u"SSLType", T::Indice, u"0", &F::cbSSLType},
    {u"WebService", u"ArquivoCA", T::Texto, u"", &F::edtArquivoCA},
    {u"Proxy", u"Host", T::Texto, u"", &F::edtProxyHost},
    {u"Proxy", u"Porta", T::Texto, u"", &F::edtProxyPorta},
    {u"Proxy", u"User", T::Texto, u"", &F::edtProxyUser},
    {u"Proxy", u"Pass", T::Protegido, u"", &F::edtProxySenha},
    {u"Arquivos", u"Salvar", T::Logico, u"0", &F::cbxSalvarArqs},
    {u"Arquivos", u"PastaMensal", T::Logico, u"0", &F::cbxPastaMensal},
    {u"Arquivos", u"AddLiteral", T::Logico, u"0", &F::cbxAdicionaLiteral},
    {u"Arquivos", u"EmissaoPathNFe", T::Logico, u"0", &F::cbxEmissaoPathNFe},
    {u"Arquivos", u"SalvarPathEvento", T::Logico, u"0", &F::cbxSalvaPathEvento},
    {u"Arquivos", u"SepararPorCNPJ", T::Logico, u"0", &F::cbxSepararPorCNPJ},
    {u"Arquivos", u"SepararPorModelo", T::Logico, u"0", &F::cbxSepararPorModelo},
    {u"Arquivos", u"PathNFe", T::Texto, u"", &F::edtPathNFe},
    {u"Arquivos", u"PathCan", T::Texto, u"", &F::edtPathCan},
    {u"Arquivos", u"PathInu", T::Texto, u"", &F::edtPathInu},
    {u"Arquivos", u"PathDPEC", T::Texto, u"", &F::edtPathDPEC},
    {u"Arquivos", u"PathCCe", T::Texto, u"", &F::edtPathCCe},
    {u"Arquivos", u"PathEvento", T::Texto, u"", &F::edtPathEvento},
    {u"Email", u"Host", T::Texto, u"", &F::edtSmtpHost},
    {u"Email", u"Port", T::Texto, u"", &F::edtSmtpPort},
    {u"Email", u"User", T::Texto, u"", &F::edtSmtpUser},
    {u"Email", u"Pass", T::Protegido, u"", &F::edtSmtpPass},
    {u"Email", u"Assunto", T::Texto, u"", &F::edtEmailAssunto},
    {u"Email", u"SSL", T::Logico, u"0", &F::cbEmailSSL},
    {u"Email", u"Mensagem", T::Binario, u"", &F::mmEmailMsg},
    {u"DANFE", u"Tipo", T::Indice, u"0", &F::rgTipoDanfe},
    {u"DANFE", u"LogoMarca", T::Texto, u"", &F::edtLogoMarca},
    {u"DANFE", u"ModImpressao", T::Texto, u"", &F::edModImpressao},
    {u"DANFE", u"ModImpressaoNFe", T::Texto, u"", &F::edModImpressaoNFe},
};

// Needs a null-terminated text; a row's default may be a null pointer, so it is tested before it
// comes here.
QString S(const char16_t *s) { return QString::fromUtf16(s); }

// The defaults under the program folder: "Logs", and "Schemas" with the
// layout version just read.
QString PadraoCalculado(const TControlesConfFIS &f, const QString &chave, const QString &pastaPrograma)
{
    // Every other key gets the schemas folder, so a further row with a null default needs its own
    // branch. With "ve400" chosen the result ends in "/Schemas/ve400".
    if (chave == u"PathSalvar")
        return pastaPrograma + QStringLiteral("/Logs");
    return pastaPrograma + QStringLiteral("/Schemas/") + f.cbVersaoDF.Text();
}

// Turns the stored message back into lines, the reverse of the join in GravarChavesConf, and also
// accepts text broken by a lone CR or LF.
QStringList LinhasDeBytes(const QByteArray &bytes)
{
    // Splitting an empty text would give one empty line instead of none.
    if (bytes.isEmpty())
        return {};
    QString texto = FromCp1252(bytes);
    // The pairs are folded first; otherwise each CR LF would end up as two breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // A closing break ends the last line and does not open another: "A\r\nB\r\n" gives the two
    // lines A and B. Only one is dropped, so further empty lines at the end are kept.
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto.split(u'\n');
}

} // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const TChaveConf> ChavesConf() { return kChaves; }

// Fills the controls of one section and leaves the others as they are; a name without rows changes
// nothing. An absent key takes the row's default.
void LerSecaoConf(const TMemIniFile &ini, TControlesConfFIS &f, const QString &secao, const QString &pastaPrograma)
{
    for (const TChaveConf &c : kChaves) {
        if (S(c.secao) != secao)
            continue;
        const QString chave = S(c.chave);
        // Computed when its row is reached, so it sees the values that earlier rows of this call
        // have just stored.
        const QString padrao = c.padrao ? S(c.padrao) : PadraoCalculado(f, chave, pastaPrograma);
        switch (c.tipo) {
        case T::Indice: {
            TValueCombo &lista = f.*std::get<TValueCombo TControlesConfFIS::*>(c.controle);
            const int i = ini.ReadInteger(secao, chave, padrao.toInt());
            // An index the list cannot hold becomes -1, nothing chosen: with four items, 3 is kept
            // and 4 is not. The items must therefore be filled in beforehand.
            lista.ItemIndex = i >= 0 && i < lista.Items.size() ? i : -1;
            break;
        }
        case T::ItemTexto:
            (f.*std::get<TValueCombo TControlesConfFIS::*>(c.controle)).SelectText(ini.ReadString(secao, chave, padrao));
            break;
        case T::Texto:
            (f.*std::get<TValueEdit TControlesConfFIS::*>(c.controle)).Text = ini.ReadString(secao, chave, padrao);
            break;
        // The key's name goes in along with the value, here and in GravarChavesConf, so both sides
        // have to pass the same name.
        case T::Protegido:
            (f.*std::get<TValueEdit TControlesConfFIS::*>(c.controle)).Text =
                Protect::UnprotectValue(ini.ReadString(secao, chave, padrao), chave);
            break;
        // In the table "1" is the default for a checked box; any other text means unchecked.
        case T::Logico:
            (f.*std::get<TValueCheck TControlesConfFIS::*>(c.controle)).Checked = ini.ReadBool(secao, chave, padrao == u"1");
            break;
        case T::Inteiro:
            (f.*std::get<TValueSpin TControlesConfFIS::*>(c.controle)).Value = ini.ReadInteger(secao, chave, padrao.toInt());
            break;
        case T::Binario:
            (f.*std::get<TValueMemo TControlesConfFIS::*>(c.controle)).Lines =
                LinhasDeBytes(QByteArray::fromHex(ini.ReadString(secao, chave, padrao).toLatin1()));
            break;
        }
    }
}

// Writes every row, the computed folders included. Once saved they are read from the file, and no
// longer follow the program folder or the layout version.
void GravarChavesConf(TMemIniFile &ini, const TControlesConfFIS &f)
{
    for (const TChaveConf &c : kChaves) {
        const QString secao = S(c.secao);
        const QString chave = S(c.chave);
        switch (c.tipo) {
        case T::Indice:
            // A list without a choice writes -1, which reads back as no choice.
            ini.WriteInteger(secao, chave, (f.*std::get<TValueCombo TControlesConfFIS::*>(c.controle)).ItemIndex);
            break;
        case T::ItemTexto:
            ini.WriteString(secao, chave, (f.*std::get<TValueCombo TControlesConfFIS::*>(c.controle)).Text());
            break;
        case T::Texto:
            ini.WriteString(secao, chave, (f.*std::get<TValueEdit TControlesConfFIS::*>(c.controle)).Text);
            break;
        case T::Protegido: {
            // An empty field is written as an empty value without being protected, which is also
            // what these rows have as their default.
            const QString &plain = (f.*std::get<TValueEdit TControlesConfFIS::*>(c.controle)).Text;
            ini.WriteString(secao, chave, plain.isEmpty() ? QString() : Protect::ProtectValue(plain, chave));
            break;
        }
        case T::Logico:
            ini.WriteBool(secao, chave, (f.*std::get<TValueCheck TControlesConfFIS::*>(c.controle)).Checked);
            break;
        case T::Inteiro:
            ini.WriteInteger(secao, chave, (f.*std::get<TValueSpin TControlesConfFIS::*>(c.controle)).Value);
            break;
        case T::Binario: {
            const QStringList &linhas = (f.*std::get<TValueMemo TControlesConfFIS::*>(c.controle)).Lines;
            // Hexadecimal keeps a message of several lines within one line of the file: the lines
            // "Oi" and "A" are stored as 4F690D0A41.
            ini.WriteString(secao, chave,
                            QString::fromLatin1(ToCp1252(linhas.join(QStringLiteral("\r\n"))).toHex().toUpper()));
            break;
        }
        }
    }
}
