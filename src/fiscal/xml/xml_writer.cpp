/*
 * Turns typed field values into XML text appended to ArquivoFormatoXML, while breached bounds
 * become lines of ListaDeAlertas. Both wCampo overloads lead to EscreverCampo, which picks a
 * formatter by the type's family, gets back a text view with an emptiness flag, checks its length
 * and then writes the element. The CNPJ and CPF methods clean the document first and then go
 * through wCampo. Opening and closing groups move TagNivel and Opcoes.NivelIdentacao, which alerts
 * and indentation read, so a caller has to close what it opens. When a text layout is loaded, the
 * same calls also feed its records.
 */
#include "fiscal/xml/xml_writer.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/validation/access_key.h"
#include "fiscal/validation/tax_id_validation.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/xml/xml_attribute_escape.h"
#include "fiscal/xml/xml_decimal.h"
#include "fiscal/xml/xml_text_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

using namespace pcnConversao;

namespace pcnGerador {

namespace {

// EscreverCampo tells these messages apart by address, not by content: a pointer to kNenhumValor
// means that no value is quoted after the message.
const QString kNenhumValor = QStringLiteral("Nenhum valor informado");
const QString kTamanhoMenor = QStringLiteral("Tamanho menor que o mínimo permitido");
const QString kTamanhoMaior = QStringLiteral("Tamanho maior que o máximo permitido");
const QString kInvalido = QStringLiteral("Conteúdo inválido");

// The blanks and control characters at both ends dropped.
QStringView ApararBordas(QStringView s)
{
    // For "  abc  " b stops at 2 and e at 5, giving the 3 characters between. In an all-blank text
    // b reaches e, the second loop never runs and the view is empty. A no-break space (U+00A0)
    // lies above u' ' and stays.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= u' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= u' ')
        --e;
    return s.mid(b, e - b);
}

// The text as Trim leaves it, without copying; most texts have nothing to trim.
inline QStringView Aparar(QStringView s)
{
    // The emptiness test comes first because front() and back() need at least one character.
    if (s.isEmpty() || (s.front().unicode() > u' ' && s.back().unicode() > u' '))
        return s;
    return ApararBordas(s);
}

// A view as a QString, sharing `origem` when the view is all of it.
QString ComoTexto(QStringView v, const QString *origem)
{
    // Both start and length must match: "ab" trimmed from "ab " starts at the same address but is
    // shorter, so it has to be copied.
    if (origem && v.data() == origem->constData() && v.size() == origem->size())
        return *origem;
    return v.toString();
}

// Copies the text to `d`; the many empty pieces (no prefix, no attributes)
// cost no copy.
inline QChar *Copiar(QStringView texto, QChar *d)
{
    return texto.isEmpty() ? d : std::copy_n(texto.data(), texto.size(), d);
}

// Appends the pieces (QString, QStringView or u"" literals) with one change
// of size.
template <typename... Partes>
void Anexar(QString &saida, const Partes &...partes)
{
    // The old length is kept before the resize, and data() is asked for after it, because growing
    // may move the buffer. For the same reason no piece may be a view into `saida` itself.
    const qsizetype inicio = saida.size();
    saida.resize(inicio + (QStringView(partes).size() + ...));
    QChar *d = saida.data() + inicio;
    ((d = Copiar(QStringView(partes), d)), ...);
}

// Appends the text left-padded with "0" to `tamanho` characters.
void AnexarComZeros(QString &saida, QStringView texto, int tamanho)
{
    // The zeros go in before the text: "42" with tamanho 5 gets three zeros and becomes "00042". A
    // text already long enough is appended whole, never cut.
    if (texto.size() < tamanho)
        saida.resize(saida.size() + (tamanho - texto.size()), u'0');
    saida.append(texto);
}

// The text begins with `inicio`.
bool Comeca(QStringView texto, QStringView inicio)
{
    // The size test guards std::equal, which would otherwise read past the end of a shorter text.
    return texto.size() >= inicio.size() && std::equal(inicio.begin(), inicio.end(), texto.begin());
}

// Position of the first "<" + nome + ">" in the text, or -1.
qsizetype PosMarca(QStringView texto, QStringView nome)
{
    // A mark takes n + 2 characters, and the loop condition keeps p[n + 1] inside the text. For
    // "ide", n is 3 and p[4] must be ">". A mark with attributes, such as <det nItem="1">, is
    // therefore not found by its bare name.
    const qsizetype n = nome.size();
    const QChar *fim = texto.end();
    for (const QChar *p = std::find(texto.begin(), fim, u'<'); fim - p >= n + 2; p = std::find(p + 1, fim, u'<'))
        if (p[n + 1] == u'>' && Comeca(QStringView(p + 1, n), nome))
            return p - texto.begin();
    return -1;
}

// One field's formatted text and whether it counts as empty. The text is a
// view: into the value's own text, a scratch text of wCampo, the writer's
// number buffer or a literal.
struct TCampoFormatado {
    // Valid only while the buffer behind it is unchanged; the next number formatted overwrites
    // fNumero.
    QStringView Texto;
    // Not the same as Texto being empty: a missing tcNumStr arrives here as "00000" and a zero
    // date as a full date, both with Vazio set.
    bool Vazio = false;
};

// The value's text, taken when first needed; a text value is not copied.
class TTextoDoValor {
public:
    // Keeps a reference, so the value must outlive this object. For a value that holds no text,
    // get_if gives nullptr and the conversion waits for the first call.
    explicit TTextoDoValor(const FieldValue &valor) : fValor(valor), fTexto(std::get_if<QString>(&valor.Value())) {}

    const QString &operator()()
    {
        // From here fTexto may point into this object's own fGuarda, so the object is handed on by
        // reference; a copy would still point at the first one.
        if (!fTexto) {
            fGuarda = fValor.AsString();
            fTexto = &fGuarda;
        }
        return *fTexto;
    }
    // The text taken so far (nullptr before), for sharing it when written whole.
    const QString *Origem() const { return fTexto; }

private:
    const FieldValue &fValor;
    const QString *fTexto;
    QString fGuarda;
};

// The families of field types, each formatted by one function below.
enum class TFamilia { Texto, Inteiro, Digitos, Decimal, DataHora, Logico, Nenhum };

// A type that reaches Nenhum gets an empty text that does not count as empty, so EscreverCampo
// writes it as "<f></f>" and not as "<f/>".
constexpr TFamilia FamiliaDe(TpcnTipoCampo tipo)
{
    switch (tipo) {
    case tcStr:
    case tcStrOrig:
    case tcNumStr:
        return TFamilia::Texto;
    case tcInt:
        return TFamilia::Inteiro;
    case tcEsp:
        return TFamilia::Digitos;
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10:
        return TFamilia::Decimal;
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatHor:
    case tcHor:
    case tcHorCFe:
        return TFamilia::DataHora;
    case tcBoolStr:
        return TFamilia::Logico;
    case tcDatHorCFe:
        break;
    }
    return TFamilia::Nenhum;
}

// tcStr trimmed, tcStrOrig as it is, tcNumStr trimmed and left-padded with
// zeros to `min` characters.
TCampoFormatado FormatarTexto(TpcnTipoCampo tipo, TTextoDoValor &valor, int min, QString &numero)
{
    // The outer blanks count towards the bounds here: " ab " has 4 characters and breaks a maximum
    // of 3, even though the text filter trims it later.
    if (tipo == tcStrOrig)
        return {valor(), valor().isEmpty()};
    const QStringView aparado = Aparar(valor());
    if (tipo == tcStr || aparado.size() >= min)
        return {aparado, aparado.isEmpty()};
    // Emptiness is judged before padding, so a blank required value is reported as missing instead
    // of being written as zeros.
    numero.resize(0);
    AnexarComZeros(numero, aparado, min);
    return {numero, aparado.isEmpty()};
}

// A whole number (0 for none) left-padded with zeros to `min` digits;
// zero is empty for an optional field.
TCampoFormatado FormatarInteiro(const FieldValue &valor, int min, int ocorrencias, QString &numero)
{
    // A value that is no whole number, such as "abc", is treated as 0 whatever the failed
    // conversion left in n.
    int64_t n = 0;
    if (!valor.TryAsInt64(n))
        n = 0;
    // An int64_t needs at most 19 digits and a sign, so 24 characters suffice.
    char16_t digitos[24];
    int i = 24;
    // The sign is removed in unsigned arithmetic because negating the smallest int64_t would
    // overflow.
    uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    // Digits are filled from the end backwards; the loop body runs at least once, so 0 still gives
    // "0".
    do {
        digitos[--i] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        digitos[--i] = u'-';
    numero.resize(0);
    AnexarComZeros(numero, QStringView(digitos + i, 24 - i), min);
    return {numero, n == 0 && ocorrencias == 0};
}

// tcEsp: the digits as given, trimmed into `aparado`; `invalido` when
// anything but digits is left. Empty only when the value's text is.
TCampoFormatado FormatarDigitos(TTextoDoValor &valor, QString &aparado, bool &invalido)
{
    // The returned view points into `aparado`, which the caller must keep alive. Emptiness looks
    // at the untrimmed text, so a value of blanks alone is not empty here.
    const QString &bruto = valor();
    aparado = Trim(bruto);
    invalido = !pcnAuxiliar::ValidarNumeros(aparado);
    return {aparado, bruto.isEmpty()};
}

// A decimal with the type's places (a whole value without any under
// SuprimirDecimais), left-padded with zeros to `min` characters; "0.00"
// for a value that is no number. Zero is empty for an optional field.
TCampoFormatado FormatarDecimal(TpcnTipoCampo tipo, const FieldValue &valor, const TGeradorOpcoes &opcoes, int min,
                                int ocorrencias, QString &numero)
{
    const int casas = CasasDecimais(tipo);
    numero.resize(0);
    bool zero = false;
    // A Currency goes to AnexarDecimal as it is; its double form serves to tell whether the value
    // is whole, and to write it when it is.
    if (const Currency *c = std::get_if<Currency>(&valor.Value())) {
        zero = c->IsZero();
        const double d = c->ToDouble();
        if (opcoes.SuprimirDecimais && d == std::trunc(d))
            AnexarDecimal(numero, d, 0, u'.');
        else
            AnexarDecimal(numero, *c, casas, opcoes.DecimalChar);
    } else {
        // Zero is tested on the value before rounding: an optional 0.001 with two places is not
        // empty and is written as "0.00".
        double d = 0;
        const bool ehNumero = valor.TryAsFloat(d);
        zero = !ehNumero || d == 0;
        if (!ehNumero)
            numero += u"0.00";
        else if (opcoes.SuprimirDecimais && d == std::trunc(d))
            AnexarDecimal(numero, d, 0, u'.');
        else
            AnexarDecimal(numero, d, casas, opcoes.DecimalChar);
    }
    // `min` already includes the decimal point when the caller counts it: a minimum of 5 arrives
    // as 6, and "1.50" becomes "001.50".
    if (numero.size() < min)
        numero.prepend(QString(min - numero.size(), u'0'));
    return {numero, zero && ocorrencias == 0};
}

// The layout's "YYYY-MM-DDThh:nn:ss" cut into the type's form, in `guarda`;
// empty for the zero date (the zero time for the time types).
TCampoFormatado FormatarDataHora(TpcnTipoCampo tipo, const FieldValue &valor, QString &guarda)
{
    // The cuts rely on fixed positions: year at 0, month at 5, day at 8, time at 11. They are
    // views into the local dh, so the result must be copied into `guarda`, which has to come in
    // empty because several cases append to it.
    const QString dh = pcnAuxiliar::DateTimeTodh(valor.AsDateTime());
    const QStringView v(dh);
    const QStringView ano = v.left(4), mes = v.mid(5, 2), dia = v.mid(8, 2), hora = v.mid(11, 8);
    switch (tipo) {
    case tcDat: guarda = dh.left(10); break;
    case tcDatHor: guarda = dh; break;
    case tcDatCFe: guarda.append(ano).append(mes).append(dia); break;
    case tcDatVcto: guarda.append(dia).append(u'/').append(mes).append(u'/').append(ano); break;
    case tcHor: guarda = hora.toString(); break;
    default: guarda.append(hora.left(2)).append(hora.mid(3, 2)).append(hora.mid(6, 2)); break;
    }
    const bool soHora = tipo == tcHor || tipo == tcHorCFe;
    // A date type is empty on day zero of TDateTime whatever its time, so 0.75 (18:00 on that day)
    // counts as empty. A time type ignores the date, so midnight of a real day is empty.
    return {guarda, soHora ? hora == u"00:00:00" : dh.startsWith(u"1899-12-30")};
}

// "true" or "false"; never empty.
TCampoFormatado FormatarLogico(const FieldValue &valor)
{
    return {valor.AsBoolean() ? QStringView(u"true") : QStringView(u"false"), false};
}

} // namespace

void TGerador::Indentar()
{
    // The level can fall below zero through the ignore list; the product is then negative and no
    // blanks are added.
    const int brancos = Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao;
    if (brancos > 0)
        ArquivoFormatoXML.resize(ArquivoFormatoXML.size() + brancos, u' ');
}

void TGerador::wGrupo(const QString &TAG, const QString &ID, bool Identar)
{
    if (!TAG.isEmpty() && TAG.front() == u'/')
        wFecharGrupo(QStringView(TAG).mid(1), Identar);
    else
        AbrirGrupo(TAG, ID, Identar);
}

void TGerador::AbrirGrupo(const QString &TAG, const QString &ID, bool Identar)
{
    if (!fIgnorarNivel.Contem(TAG, IgnorarTagNivel))
        Anexar(TagNivel, u"<", TAG, u">");
    // Lowered before the line is written, so the tag itself moves one step left. With Identar the
    // increment below brings the level back to where it was, and the children stand no deeper than
    // before the tag.
    if (fIgnorarIdentacao.Contem(TAG, IgnorarTagIdentacao))
        --Opcoes.NivelIdentacao;

    AbrirLinha();
    const bool comTxt = !LayoutArquivoTXT.isEmpty();
    // The attributes are only wanted by the text-layout filler.
    QList<AtributoXML> atributos;
    // Without "=" the tag has no attributes to escape, and without a layout nobody needs them
    // listed, so it is copied directly.
    if (!comTxt && std::find(TAG.begin(), TAG.end(), u'=') == TAG.end()) {
        Anexar(ArquivoFormatoXML, u"<", Prefixo, TAG, u">");
    } else {
        Anexar(ArquivoFormatoXML, u"<", Prefixo);
        AnexarAtributosEscapados(ArquivoFormatoXML, TAG, comTxt ? &atributos : nullptr);
        ArquivoFormatoXML += u'>';
    }
    FecharLinha();

    if (Identar)
        ++Opcoes.NivelIdentacao;

    // Comes before gtCampo because it selects the records those attributes fill. It also runs
    // without a layout, since it sets IDNivel.
    gtNivel(ID);
    if (comTxt)
        for (const AtributoXML &a : std::as_const(atributos))
            gtCampo(a.Nome, a.Valor);
}

void TGerador::wFecharGrupo(QStringView nome, bool Identar)
{
    // The mark of a "det" group carries attributes, so the bare name would not match it. The path
    // is cut at "<det", which also drops whatever was opened inside: <det nItem="1"><prod> becomes
    // empty.
    if (Comeca(nome, u"det")) {
        const qsizetype p = TagNivel.indexOf(u"<det");
        if (p >= 0)
            TagNivel.truncate(p);
    } else {
        // Not found is normal for a tag that IgnorarTagNivel kept out of the path.
        const qsizetype p = PosMarca(TagNivel, nome);
        if (p >= 0)
            TagNivel.remove(p, nome.size() + 2);
    }

    // Both decrements precede AbrirLinha so that the closing tag lines up with its opening tag.
    if (Identar)
        --Opcoes.NivelIdentacao;
    // The list's items are matched against the closing tag, "/" included.
    if (!IgnorarTagIdentacao.isEmpty()) {
        fFechamento.resize(0);
        Anexar(fFechamento, u"/", nome);
        if (fIgnorarIdentacao.Contem(fFechamento, IgnorarTagIdentacao))
            --Opcoes.NivelIdentacao;
    }

    AbrirLinha();
    Anexar(ArquivoFormatoXML, u"</", Prefixo, nome, u">");
    FecharLinha();
}

void TGerador::wCampo(TpcnTipoCampo Tipo, const QString &ID, const QString &TAG, int min, int max, int ocorrencias,
                      const FieldValue &valor, const QString &Descricao, bool ParseTextoXML, const QString &Atributo)
{
    EscreverCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, ParseTextoXML, Atributo);
}

void TGerador::wCampo(TpcnTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max, int ocorrencias,
                      const FieldValue &valor, QStringView Descricao, bool ParseTextoXML)
{
    EscreverCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, ParseTextoXML, QStringView());
}

void TGerador::EscreverCampo(TpcnTipoCampo Tipo, QStringView ID_, QStringView TAG_, int min, int max, int ocorrencias,
                             const FieldValue &valor, QStringView Descricao, bool ParseTextoXML, QStringView Atributo_)
{
    // Leaves before formatting, since formatting alone can already raise an alert for tcEsp.
    if (ocorrencias < 0)
        return;
    const QStringView TAG = Aparar(TAG_);
    const QStringView Atributo = Aparar(Atributo_);
    const auto alertar = [&](const QString &mensagem) {
        wAlerta(Aparar(ID_).toString(), TAG.toString(), Descricao.toString(), mensagem);
    };

    TTextoDoValor textoDoValor(valor);
    // Declared out here because campo.Texto may be a view into it until the element is written.
    QString guarda;
    TCampoFormatado campo;
    switch (FamiliaDe(Tipo)) {
    case TFamilia::Texto:
        campo = FormatarTexto(Tipo, textoDoValor, min, fNumero);
        break;
    case TFamilia::Inteiro:
        campo = FormatarInteiro(valor, min, ocorrencias, fNumero);
        break;
    case TFamilia::Digitos: {
        bool invalido = false;
        campo = FormatarDigitos(textoDoValor, guarda, invalido);
        if (invalido)
            alertar(kInvalido);
        break;
    }
    case TFamilia::Decimal:
        // The bounds count the decimal point.
        if (!Opcoes.SuprimirDecimais) {
            // With a maximum of 15, "1234567890123.45" (16 characters) passes and
            // "12345678901234.50" (17) is reported.
            ++min;
            ++max;
        }
        campo = FormatarDecimal(Tipo, valor, Opcoes, min, ocorrencias, fNumero);
        break;
    case TFamilia::DataHora:
        campo = FormatarDataHora(Tipo, valor, guarda);
        break;
    case TFamilia::Logico:
        campo = FormatarLogico(valor);
        break;
    case TFamilia::Nenhum:
        break;
    }
    QStringView texto = campo.Texto;
    const bool vazio = campo.Vazio;

    const QString *alerta = nullptr;
    // A minimum of 0 lets a required field be empty without an alert.
    if (ocorrencias == 1 && vazio && min > 0)
        alerta = &kNenhumValor;
    else if (!texto.isEmpty() && texto.size() < min)
        alerta = &kTamanhoMenor;
    // Tested apart from the chain above, so being too long replaces an earlier finding and a field
    // gets at most one length alert.
    if (texto.size() > max)
        alerta = &kTamanhoMaior;
    if (alerta) {
        QString mensagem = *alerta;
        // Quotes the value as given, not as formatted: 1234.5 is shown although "1234.50" was
        // measured.
        if (alerta != &kNenhumValor && !vazio)
            mensagem += QStringLiteral(" [") + valor.AsString() + u']';
        alertar(mensagem);
    }

    // Placed after the checks, so validation without output still collects the alerts. An empty
    // optional field ends here as well.
    if (Opcoes.SomenteValidar || (vazio && ocorrencias != 1))
        return;

    QString &xml = ArquivoFormatoXML;
    const QString atributos =
        Atributo.isEmpty() ? QString() : EscaparAtributos(Atributo.toString(), nullptr, false);
    const QStringView separador = Atributo.isEmpty() ? QStringView() : QStringView(u" ");
    AbrirLinha();
    if (vazio) {
        // Required and empty: the formatted text (a zero date, say) is not written.
        if (Opcoes.TagVaziaNoFormatoResumido)
            Anexar(xml, u"<", Prefixo, TAG, separador, atributos, u"/>");
        else
            Anexar(xml, u"<", Prefixo, TAG, separador, atributos, u"></", Prefixo, TAG, u">");
        FecharLinha();
        if (!LayoutArquivoTXT.isEmpty())
            gtCampo(TAG.toString(), QString());
        return;
    }

    // Lives outside the block because `texto` becomes a view into it. The length was checked
    // before filtering, so entities such as &amp; do not count towards the bounds.
    QString conteudo;
    if (ParseTextoXML) {
        conteudo = pcnAuxiliar::FiltrarTextoXML(Opcoes.RetirarEspacos, ComoTexto(texto, textoDoValor.Origem()),
                                                Opcoes.RetirarAcentos, true, Opcoes.QuebraLinha);
        texto = conteudo;
    }
    Anexar(xml, u"<", Prefixo, TAG, separador, atributos, u">", texto, u"</", Prefixo, TAG, u">");
    FecharLinha();
    // The layout receives the same content that went into the XML element.
    if (!LayoutArquivoTXT.isEmpty())
        gtCampo(TAG.toString(), ParseTextoXML ? conteudo : ComoTexto(texto, textoDoValor.Origem()));
}

TpcnTipoCampo TipoCampoCNPJ(const QString &valor)
{
    return FisValidador::CNPJAlfanumerico(valor) ? tcStr : tcEsp;
}

TpcnTipoCampo TipoCampoChave(const QString &chave) { return FisDFeUtil::ChaveComLetras(chave) ? tcStr : tcEsp; }

void TGerador::wCampoCNPJCPF(const QString &ID1, const QString &ID2, const QString &CNPJCPF, bool obrigatorio,
                             bool PreencheZeros)
{
    QString doc = FisValidador::LimparCNPJouCPF(CNPJCPF);
    const int ocorrencias = obrigatorio ? 1 : 0;
    qsizetype tamanho = doc.size();

    // A count of 0 goes to the CNPJ branch, so an empty required document is written as a CNPJ.
    if (tamanho >= 1 && tamanho <= 11) {
        if (PreencheZeros && tamanho != 11) {
            doc = FisUtil::PadLeft(doc, 11, u'0');
            tamanho = 11;
        }
        // The minimum of 0 keeps wCampo quiet about short documents; check digits and character
        // count are reported separately below.
        wCampo(tcStr, ID2, QStringLiteral("CPF"), 0, 11, ocorrencias, doc);
        if (!pcnAuxiliar::ValidarCPF(doc))
            wAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), kInvalido);
    } else {
        // An optional empty document is left unpadded, so wCampo omits it; a required one becomes
        // 14 zeros, which fail the check.
        if (PreencheZeros && (obrigatorio || tamanho > 0) && tamanho != 14) {
            doc = FisUtil::PadLeft(doc, 14, u'0');
            tamanho = 14;
        }
        wCampo(tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, doc);
        if (tamanho > 0 && !pcnAuxiliar::ValidarCNPJ(doc))
            wAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), kInvalido);
    }

    // A short count gets here when padding is off: "123" is first alerted as an invalid CPF and
    // then again for its length.
    if (tamanho != 0 && tamanho != 11 && tamanho != 14)
        wAlerta(ID1 + u'-' + ID2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), kInvalido);
}

void TGerador::wCampoCNPJ(const QString &ID, const QString &CNPJ, int cPais, bool obrigatorio)
{
    if (cPais == 1058) {
        const QString doc = FisValidador::LimparCNPJouCPF(CNPJ);
        wCampo(TipoCampoCNPJ(doc), ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, doc,
               QStringLiteral("CNPJ(MF)"));
        // Runs on an empty document too, adding its alert to those wCampo has already made.
        if (!pcnAuxiliar::ValidarCNPJ(doc))
            wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), kInvalido);
    } else {
        // Required with a minimum of 0 and no value gives an empty element without an alert; the
        // CNPJ passed in is ignored.
        wCampo(tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
    }
}

void TGerador::wAlerta(const QString &ID, const QString &TAG, const QString &Descricao, const QString &Alerta)
{
    if (Trim(Alerta).isEmpty())
        return;
    // Works on a copy of the pattern, and replace() changes all occurrences, so a placeholder may
    // appear twice or be left out.
    QString linha = Opcoes.FormatoAlerta;
    linha.replace(QStringLiteral("%TAGNIVEL%"), TagNivel);
    linha.replace(QStringLiteral("%TAG%"), TAG);
    linha.replace(QStringLiteral("%ID%"), ID);
    linha.replace(QStringLiteral("%MSG%"), FisUtil::FisStr(Alerta));
    linha.replace(QStringLiteral("%DESCRICAO%"), Trim(Descricao));
    ListaDeAlertas.append(linha);
}

// Adds no indentation or line break and leaves the open-group path alone; SomenteValidar does not
// hold it back.
void TGerador::wTexto(const QString &Texto) { ArquivoFormatoXML += Texto; }

} // namespace pcnGerador
