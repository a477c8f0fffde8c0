/*
 * Builds an XML document as text in ArquivoFormatoXML, one call per group tag or field, and
 * gathers formatted alerts in ListaDeAlertas. wCampo turns a typed value into text, checks its
 * length and appends the element; the CNPJ and CPF methods go through it and add their own
 * validity alerts. wGrupo keeps two pieces of shared state: TagNivel, the path of open groups that
 * wAlerta can put into an alert, and the indentation level that Anexar reads. Calls must therefore
 * come in document order, with each closing tag after its opening one. An alert does not stop the
 * writing.
 */
#include "fiscal/xml_writer.h"

#include "fiscal/fis_util_text.h"
#include "fiscal/pcn_auxiliar.h"
#include "fiscal/tax_id_validation.h"
#include "fiscal/text_trim.h"
#include "fiscal/xml_attribute_escape.h"
#include "fiscal/xml_text_filter.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

using namespace pcnConversao;

namespace pcnGerador {

namespace {

// wCampo compares its alert with this text to decide whether to append the offending value, so the
// assignment and the comparison must go on using the same constant.
const QString kNenhumValor = QStringLiteral("Nenhum valor informado");
const QString kTamanhoMenor = QStringLiteral("Tamanho menor que o mínimo permitido");
const QString kTamanhoMaior = QStringLiteral("Tamanho maior que o máximo permitido");
const QString kInvalido = QStringLiteral("Conteúdo inválido");

int CasasDecimais(TpcnTipoCampo tipo)
{
    switch (tipo) {
    case tcDe2:
        return 2;
    case tcDe3:
        return 3;
    case tcDe4:
        return 4;
    case tcDe6:
        return 6;
    case tcDe8:
        return 8;
    case tcDe10:
        return 10;
    default:
        return -1;
    }
}

// The exact binary value of `v` is halfway between two multiples of 10^-casas.
bool EmpateExato(double v, int casas)
{
    // frexp gives a fraction from 0.5 up to but not including 1, so scaling it by 2^53 yields the
    // whole mantissa as an integer without rounding.
    int expoente = 0;
    const double fracao = std::frexp(std::fabs(v), &expoente);
    // v = m * 2^e with m a 53-bit integer.
    const auto m = static_cast<uint64_t>(std::ldexp(fracao, 53));
    if (m == 0)
        return false;
    const int e = expoente - 53;
    // 2 * v * 10^casas = (m / 2^z) * 5^casas * 2^(e + 1 + casas + z): odd only
    // when that power of two is 1.
    return e + 1 + casas + std::countr_zero(m) == 0;
}

// The value with exactly `casas` decimals, rounded from its binary value,
// halves away from zero; "." as separator, no grouping, no exponent.
QString FormatarDecimal(double v, int casas)
{
    // Large enough for fixed notation of any finite double: at most 309 integer digits, a sign, a
    // point and the 11 decimals a tcDe10 tie asks for.
    char buf[400];
    const bool empate = EmpateExato(v, casas);
    // to_chars settles an exact tie towards the even digit, which would make 0.125 into "0.12".
    // One extra decimal keeps the tie visible as "0.125", and the code below rounds it up to
    // "0.13".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, empate ? casas + 1 : casas);
    std::string s(buf, r.ptr);
    if (empate) {
        // The text is exact and ends in "5": drop it and add one unit in the
        // last place, away from zero.
        s.pop_back();
        qsizetype i = static_cast<qsizetype>(s.size()) - 1;
        // The carry runs leftwards over nines and skips the point. It stops at the first digit it
        // can raise, or at the sign.
        for (; i >= 0; --i) {
            char &c = s[i];
            if (c == '.')
                continue;
            if (c == '-')
                break;
            if (c == '9') {
                c = '0';
                continue;
            }
            ++c;
            break;
        }
        // The carry ran past the leading digit, so a new 1 goes in front of the digits but behind
        // a minus sign: 9.5 without decimals passes through "0." to "10.", and -9.5 ends as
        // "-10.".
        if (i < 0 || s[i] == '-')
            s.insert(static_cast<size_t>(i + 1), 1, '1');
    }
    if (casas == 0 && !s.empty() && s.back() == '.')
        s.pop_back();
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1); // no "-0.00"
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// Without IdentarXML the pieces are joined with no blanks or line ends. With it each piece gets
// its own CR LF line, indented by the level wGrupo has left in Opcoes.
void TGerador::Anexar(const QString &linha)
{
    if (Opcoes.IdentarXML) {
        const int brancos = Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao;
        if (brancos > 0)
            ArquivoFormatoXML += QString(brancos, u' ');
        ArquivoFormatoXML += linha;
        ArquivoFormatoXML += u"\r\n";
    } else {
        ArquivoFormatoXML += linha;
    }
}

// A TAG starting with a slash closes a group; any other opens one and may carry attributes after
// the name.
void TGerador::wGrupo(const QString &TAG, const QString &ID, bool Identar)
{
    const bool fechamento = TAG.startsWith(u'/');

    if (!fechamento) {
        if (!pcnAuxiliar::SubStrEmSubStr(TAG, IgnorarTagNivel))
            TagNivel += u'<' + TAG + u'>';
    } else {
        const QString nome = TAG.mid(1);
        // The opening tag was stored in the path with its attributes, so an exact search for the
        // bare name could miss it. Cutting at the first "det" group also drops whatever is nested
        // behind it.
        if (nome.startsWith(u"det")) {
            const qsizetype p = TagNivel.indexOf(u"<det");
            if (p >= 0)
                TagNivel.truncate(p);
        } else {
            const QString marca = u'<' + nome + u'>';
            const qsizetype p = TagNivel.indexOf(marca);
            if (p >= 0)
                TagNivel.remove(p, marca.size());
        }
    }

    // The level drops before the closing line is written and rises after the opening one, so both
    // tags stand at the same depth and the content one step deeper.
    if (fechamento && Identar)
        --Opcoes.NivelIdentacao;
    if (pcnAuxiliar::SubStrEmSubStr(TAG, IgnorarTagIdentacao))
        --Opcoes.NivelIdentacao;

    // Filled by EscaparAtributos for an opening tag; the attributes are handed to gtCampo after
    // gtNivel has announced their group.
    QList<AtributoXML> atributos;
    if (fechamento)
        Anexar(QStringLiteral("</") + Prefixo + TAG.mid(1) + u'>');
    else
        Anexar(u'<' + Prefixo + EscaparAtributos(TAG, &atributos) + u'>');

    if (!fechamento && Identar)
        ++Opcoes.NivelIdentacao;

    if (!fechamento) {
        gtNivel(ID);
        for (const AtributoXML &a : atributos)
            gtCampo(a.Nome, a.Valor);
    }
}

// A negative ocorrencias writes nothing and raises no alert, 0 leaves an empty field out, and 1
// writes it even when empty. min and max count the characters of the converted text, before the
// XML filter changes it.
void TGerador::wCampo(TpcnTipoCampo Tipo, const QString &ID_, const QString &TAG_, int min, int max, int ocorrencias,
                      const FieldValue &valor, const QString &Descricao, bool ParseTextoXML, const QString &Atributo_)
{
    if (ocorrencias < 0)
        return;
    const QString ID = Trim(ID_);
    const QString TAG = Trim(TAG_);
    const QString Atributo = Trim(Atributo_);

    QString texto;
    bool vazio = false;

    switch (Tipo) {
    case tcStr:
        texto = Trim(valor.AsString());
        vazio = texto.isEmpty();
        break;
    // Unlike tcStr, blanks are kept, so a text of blanks counts as filled.
    case tcStrOrig:
        texto = valor.AsString();
        vazio = texto.isEmpty();
        break;
    case tcNumStr:
        texto = Trim(valor.AsString());
        // Emptiness is settled before the padding to min, which could otherwise make an empty
        // value look filled.
        vazio = texto.isEmpty();
        texto = FisUtil::TBStrZero(texto, min);
        break;
    case tcInt: {
        int64_t n = 0;
        if (!valor.TryAsInt64(n))
            n = 0;
        texto = QString::number(n);
        texto = FisUtil::TBStrZero(texto, min);
        // Zero, or a value that cannot be read as an integer, is left out only where the field is
        // optional; a mandatory one is written as digits.
        vazio = n == 0 && ocorrencias == 0;
        break;
    }
    case tcEsp: {
        const QString bruto = valor.AsString();
        texto = Trim(bruto);
        if (!pcnAuxiliar::ValidarNumeros(texto))
            wAlerta(ID, TAG, Descricao, kInvalido);
        vazio = bruto.isEmpty();
        break;
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10: {
        const int casas = CasasDecimais(Tipo);
        // The lengths are given in digits, while the size check counts the separator too, so a max
        // of 15 becomes 16.
        if (!Opcoes.SuprimirDecimais) {
            ++min;
            ++max;
        }
        double d = 0;
        const bool numero = valor.TryAsFloat(d);
        if (!numero)
            texto = QStringLiteral("0.00");
        else if (Opcoes.SuprimirDecimais && d == std::trunc(d))
            texto = FormatarDecimal(d, 0);
        else {
            // With SuprimirDecimais 12.0 becomes "12" in the branch above, while 12.5 as tcDe2
            // still comes here and becomes "12.50".
            texto = FormatarDecimal(d, casas);
            if (Opcoes.DecimalChar != u'.')
                texto.replace(u'.', Opcoes.DecimalChar);
        }
        texto = FisUtil::TBStrZero(texto, min);
        vazio = (!numero || d == 0) && ocorrencias == 0;
        break;
    }
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatHor:
    case tcHor:
    case tcHorCFe: {
        // The layout's "YYYY-MM-DDThh:nn:ss", cut into the type's form.
        const QString dh = pcnAuxiliar::DateTimeTodh(valor.AsDateTime());
        // The views point into dh, which must stay unchanged while they are used. From
        // 2024-05-10T10:15:00, tcDatCFe gives 20240510, tcDatVcto 10/05/2024 and tcHorCFe 101500.
        const QStringView v(dh);
        const QStringView ano = v.left(4), mes = v.mid(5, 2), dia = v.mid(8, 2), hora = v.mid(11, 8);
        switch (Tipo) {
        case tcDat: texto = dh.left(10); break;
        case tcDatHor: texto = dh; break;
        case tcDatCFe: texto.append(ano).append(mes).append(dia); break;
        case tcDatVcto: texto.append(dia).append(u'/').append(mes).append(u'/').append(ano); break;
        case tcHor: texto = hora.toString(); break;
        default: texto.append(hora.left(2)).append(hora.mid(3, 2)).append(hora.mid(6, 2)); break;
        }
        // 1899-12-30 is day zero of a Delphi-style date and stands for no date. For the time-only
        // types midnight is the empty value.
        vazio = Tipo == tcHor || Tipo == tcHorCFe ? hora == u"00:00:00" : dh.startsWith(u"1899-12-30");
        break;
    }
    case tcBoolStr:
        texto = valor.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case tcDatHorCFe:
        break;
    }

    QString alerta;
    if (ocorrencias == 1 && vazio && min > 0)
        alerta = kNenhumValor;
    else if (!texto.isEmpty() && texto.size() < min)
        alerta = kTamanhoMenor;
    // Checked last, so this message replaces an earlier one. A min of 0 keeps the missing-value
    // alert quiet even for a mandatory field.
    if (texto.size() > max)
        alerta = kTamanhoMaior;
    if (!alerta.isEmpty() && alerta != kNenhumValor && !vazio)
        alerta += QStringLiteral(" [") + valor.AsString() + u']';
    wAlerta(ID, TAG, Descricao, alerta);

    // Validation alone ends here, with the alerts collected but nothing appended and gtCampo not
    // called.
    if (Opcoes.SomenteValidar)
        return;

    const QString abertura =
        u'<' + Prefixo + TAG + (Atributo.isEmpty() ? QString() : u' ' + EscaparAtributos(Atributo, nullptr, false));
    const QString fechamento = QStringLiteral("</") + Prefixo + TAG + u'>';
    // texto is ignored here, so zeros padded into a missing tcNumStr value do not reach the
    // document.
    if (ocorrencias == 1 && vazio) {
        Anexar(Opcoes.TagVaziaNoFormatoResumido ? abertura + QStringLiteral("/>") : abertura + u'>' + fechamento);
        gtCampo(TAG, QString());
    } else if (ocorrencias == 1 || !vazio) {
        const QString conteudo = ParseTextoXML
                                     ? pcnAuxiliar::FiltrarTextoXML(Opcoes.RetirarEspacos, texto, Opcoes.RetirarAcentos,
                                                                    true, Opcoes.QuebraLinha)
                                     : texto;
        Anexar(abertura + u'>' + conteudo + fechamento);
        gtCampo(TAG, conteudo);
    }
}

// The count of characters left by OnlyNumber picks the element: 1 to 11 make a CPF, anything else,
// none included, a CNPJ. With PreencheZeros a 10-digit document is padded to 11 and written as a
// CPF.
void TGerador::wCampoCNPJCPF(const QString &ID1, const QString &ID2, const QString &CNPJCPF, bool obrigatorio,
                             bool PreencheZeros)
{
    QString doc = FisUtil::OnlyNumber(Trim(CNPJCPF));
    const int ocorrencias = obrigatorio ? 1 : 0;
    qsizetype tamanho = doc.size();

    if (tamanho >= 1 && tamanho <= 11) {
        if (PreencheZeros && tamanho != 11) {
            doc = FisUtil::PadLeft(doc, 11, u'0');
            tamanho = 11;
        }
        wCampo(tcStr, ID2, QStringLiteral("CPF"), 0, 11, ocorrencias, doc);
        if (!pcnAuxiliar::ValidarCPF(doc))
            wAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), kInvalido);
    } else {
        if (PreencheZeros && (obrigatorio || tamanho > 0) && tamanho != 14) {
            doc = FisUtil::PadLeft(doc, 14, u'0');
            tamanho = 14;
        }
        wCampo(tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, doc);
        if (tamanho > 0 && !pcnAuxiliar::ValidarCNPJ(doc))
            wAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), kInvalido);
    }

    // Reached without padding, for example by 12 digits, which were written as a CNPJ; the alert
    // names both IDs because the kind is uncertain.
    if (tamanho != 0 && tamanho != 11 && tamanho != 14)
        wAlerta(ID1 + u'-' + ID2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), kInvalido);
}

void TGerador::wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais, bool obrigatorio)
{
    if (cPais == 1058) {
        const QString doc = FisUtil::OnlyNumber(Trim(CNPJ));
        wCampo(tcEsp, ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, doc, QStringLiteral("CNPJ(MF)"));
        if (!pcnAuxiliar::ValidarCNPJ(doc))
            wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), kInvalido);
    } else {
        // Any other cPais ignores both CNPJ and obrigatorio and writes an empty element, without a
        // missing-value alert because min is 0.
        wCampo(tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
    }
}

void TGerador::wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta)
{
    if (Trim(Alerta).isEmpty())
        return;
    QString linha = Opcoes.FormatoAlerta;
    // The placeholders are replaced one after another, so text put in by an earlier step is
    // searched by the later ones.
    linha.replace(QStringLiteral("%TAGNIVEL%"), TagNivel);
    linha.replace(QStringLiteral("%TAG%"), TAG);
    linha.replace(QStringLiteral("%ID%"), ID);
    linha.replace(QStringLiteral("%MSG%"), FisUtil::FisStr(Alerta));
    linha.replace(QStringLiteral("%DESCRICAO%"), Trim(Descricao));
    ListaDeAlertas.append(linha);
}

// Appends the text as it is, with no escaping, indentation, line end or gtCampo call.
void TGerador::wTexto(const QString &Texto) { ArquivoFormatoXML += Texto; }

} // namespace pcnGerador
