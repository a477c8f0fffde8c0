/*
 * Walks a serialized document once from its first byte and hands a visitor slices of the input for
 * start tags, text runs and end tags. A byte table steers the reading, one position moves over the
 * text, and a stack of open elements settles which end tag may come next and which default
 * namespace is in force. The visitor is called as the walk goes, so a refusal can come after many
 * calls: what it gathered counts only once the walk has returned true. A separate helper turns the
 * written references back into characters.
 */
#include "dfe/xsd/serialized_text_reader.h"

#include "dfe/xsd/same_bytes.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace DFeTextoSerializado {

namespace {

// What each byte is to the reader, looked up in one table.
enum Classe : unsigned char {
    kTexto,      // taken as it is in text
    kInicio,     // starts and continues a name (also text)
    kNome,       // continues a name (also text)
    kMenor,      // "<"
    kReferencia, // "&"
    kUtf8,       // starts or continues a multi-byte character
    kProibido,   // not in text as written by the library
};

// Built at compile time. Tab stays kTexto, while the other control bytes, line breaks included, a
// bare ">" and 0x7F are refused. ":" is plain text and not part of a name, which is what keeps
// prefixed names out. Bytes from 0x80 up are only sorted here; whether they form a character is
// checked by Utf8Valido.
constexpr std::array<Classe, 256> kClasses = [] {
    std::array<Classe, 256> t{};
    for (int c = 0; c < 256; ++c) {
        Classe k = kTexto;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            k = kInicio;
        else if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            k = kNome;
        else if (c == '<')
            k = kMenor;
        else if (c == '&')
            k = kReferencia;
        else if (c >= 0x80)
            k = kUtf8;
        else if ((c < 0x20 && c != '\t') || c == '>' || c == 0x7F)
            k = kProibido;
        t[std::size_t(c)] = k;
    }
    return t;
}();

Classe ClasseDe(char c)
{
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative
    // index.
    return kClasses[static_cast<unsigned char>(c)];
}

bool InicioDeNome(char c)
{
    return ClasseDe(c) == kInicio;
}

// The bytes that continue a name, in a table of their own: names are read
// a byte at a time.
constexpr std::array<bool, 256> kContinuaNome = [] {
    std::array<bool, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = kClasses[c] == kInicio || kClasses[c] == kNome;
    return t;
}();

bool ContinuaNome(char c)
{
    return kContinuaNome[static_cast<unsigned char>(c)];
}

// How many of the eight bytes at `p` are plain text (printable ASCII other
// than < & >) before the first that is not: 8 when all are. Each test below
// marks the high bit of the bytes it finds; the lowest mark is exact.
int SimplesNoInicio(const unsigned char *p)
{
    constexpr std::uint64_t uns = 0x0101010101010101u, altos = 0x8080808080808080u;
    const std::uint64_t w = DFeXsd::Palavra(reinterpret_cast<const char *>(p));
    // The subtraction can borrow into the next higher byte and mark it wrongly, but only above a
    // byte that is truly below 0x20. A tab is marked here too, so the caller has to take it
    // through the table.
    const std::uint64_t menorQueEspaco = (w - 0x20 * uns) & ~w & altos;
    const std::uint64_t acimaDoTil = ((w + uns) | w) & altos; // 0x7F and up
    const std::uint64_t marcas = menorQueEspaco | acimaDoTil | DFeXsd::BytesIguais(w, '<') |
                                 DFeXsd::BytesIguais(w, '&') | DFeXsd::BytesIguais(w, '>');
    if (marcas == 0)
        return 8;
    // With "abc<defg" on a little-endian machine the mark is bit 31, and 31 / 8 gives 3 plain
    // bytes before the "<".
    return (std::endian::native == std::endian::little ? std::countr_zero(marcas) : std::countl_zero(marcas)) / 8;
}

// A default namespace the library keeps as written and canonicalises
// without complaint: an absolute http(s) URI of plain characters, not one
// of the two reserved ones.
bool NamespaceAceito(QByteArrayView uri)
{
    if (!uri.startsWith("http://") && !uri.startsWith("https://"))
        return false;
    if (uri == "http://www.w3.org/XML/1998/namespace" || uri == "http://www.w3.org/2000/xmlns/")
        return false;
    // "&" and the quote are not in the set, so an accepted URI holds no reference and can be
    // compared and copied as written.
    for (char c : uri) {
        const bool simples = ContinuaNome(c) || c == ':' || c == '/' || c == '#' || c == '~' || c == '?' ||
                             c == '=' || c == '+' || c == ',' || c == ';' || c == '%' || c == '!' || c == '*' ||
                             c == '(' || c == ')' || c == '@' || c == '$';
        if (!simples)
            return false;
    }
    return true;
}

// The length of the UTF-8 sequence at `p` of a character XML allows, or 0.
qsizetype Utf8Valido(const unsigned char *p, const unsigned char *fim)
{
    const unsigned char c = p[0];
    qsizetype n;
    // The range of the second byte is narrowed for some lead bytes: 0xE0 and 0xF0 would otherwise
    // admit overlong forms, and 0xF4 code points above U+10FFFF.
    unsigned char min = 0x80, max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            min = 0xA0;
        else if (c == 0xED)
            max = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            min = 0x90;
        else if (c == 0xF4)
            max = 0x8F;
    } else
        return 0;
    // The length is tested first, so a sequence cut off by the end of the text is refused before
    // p[1] is read. For E2 82 AC, n is 3 and all three bytes must be there.
    if (fim - p < n || p[1] < min || p[1] > max)
        return 0;
    for (qsizetype i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) // U+FFFE, U+FFFF
        return 0;
    return n;
}

// An attribute value as the library writes it: ASCII, its references.
bool ValorDeAtributo(QByteArrayView valor)
{
    for (qsizetype i = 0; i < valor.size();) {
        const unsigned char c = static_cast<unsigned char>(valor[i]);
        if (c == '&') {
            const Referencia *r = BuscarReferencia(valor.sliced(i), kRefsAtributo);
            if (!r)
                return false;
            i += r->escrita.size();
            continue;
        }
        // A raw tab or line break is refused here, since in an attribute it has to come as a
        // reference.
        if (c < 0x20 || c >= 0x7F || c == '<' || c == '>' || c == '"')
            return false;
        ++i;
    }
    return true;
}

// An open element. Both views point into the text being read, so they outlive the removal of the
// entry from the stack.
struct Nivel {
    QByteArrayView nome;
    QByteArrayView ns; // the default namespace in scope
};

class Leitor {
public:
    Leitor(QByteArrayView texto, Visitante &visitante, bool tagsVazias)
        : FTexto(texto), FVisitante(visitante), FTagsVazias(tagsVazias)
    {
    }

    // True only when the root closes exactly at the end of the text: a line break after the last
    // tag is enough to refuse it, as is text before the root.
    bool Ler()
    {
        FNiveis.reserve(16);
        const qsizetype n = FTexto.size();
        if (n == 0 || FTexto[0] != '<')
            return false;
        while (FPos < n) {
            if (FTexto[FPos] == '<') {
                const bool ok = FPos + 1 < n && FTexto[FPos + 1] == '/' ? Fechamento() : Abertura();
                if (!ok)
                    return false;
                if (FNiveis.empty())
                    return FPos == n;
            } else if (FNiveis.empty() || !Texto())
                return false;
        }
        // The text ran out with an element still open.
        return false;
    }

private:
    qsizetype LerNome(qsizetype p) const
    {
        if (p >= FTexto.size() || !InicioDeNome(FTexto[p]))
            return -1;
        qsizetype q = p + 1;
        while (q < FTexto.size() && ContinuaNome(FTexto[q]))
            ++q;
        return q;
    }

    // Reads the whole tag before telling the visitor. At the top of the loop `p` stands just after
    // the name or the last closing quote; for <b x="1"> it is 2, then 8, where the ">" ends the
    // loop.
    bool Abertura()
    {
        const qsizetype inicioNome = FPos + 1;
        const qsizetype fimNome = LerNome(inicioNome);
        if (fimNome < 0)
            return false;
        TagAberta tag;
        tag.nome = FTexto.sliced(inicioNome, fimNome - inicioNome);
        std::size_t quantos = 0;
        qsizetype p = fimNome;
        bool vazia = false;
        for (;;) {
            if (p >= FTexto.size())
                return false;
            if (FTexto[p] == '>')
                break;
            if (FTagsVazias && FTexto.sliced(p).startsWith("/>")) {
                vazia = true;
                // Both empty-tag forms leave `p` on the ">", as the plain form does, so the slice
                // and the new position below are computed alike for all three.
                ++p;
                break;
            }
            if (FTexto[p] != ' ')
                return false;
            if (FTagsVazias && FTexto.sliced(p).startsWith(" />")) {
                vazia = true;
                p += 2;
                break;
            }
            // The name must start right after the one blank, so a second blank or a blank before
            // ">" fails here.
            const qsizetype fimAtributo = LerNome(p + 1);
            if (fimAtributo < 0 || fimAtributo + 1 >= FTexto.size() || FTexto[fimAtributo] != '=' ||
                FTexto[fimAtributo + 1] != '"')
                return false;
            const QByteArrayView nomeAtributo = FTexto.sliced(p + 1, fimAtributo - p - 1);
            const qsizetype inicioValor = fimAtributo + 2;
            const qsizetype aspas = FTexto.indexOf('"', inicioValor);
            if (aspas < 0)
                return false;
            const QByteArrayView valor = FTexto.sliced(inicioValor, aspas - inicioValor);
            p = aspas + 1;
            if (nomeAtributo == "xmlns") {
                // The library writes the declaration before the attributes.
                if (quantos > 0 || !tag.xmlns.isNull() || !NamespaceAceito(valor))
                    return false;
                tag.xmlns = valor;
                continue;
            }
            // The array is fixed, so a seventeenth attribute refuses the document instead of
            // writing past its end.
            if (quantos == FAtributos.size() || !ValorDeAtributo(valor))
                return false;
            for (std::size_t i = 0; i < quantos; ++i)
                if (FAtributos[i].nome == nomeAtributo)
                    return false;
            FAtributos[quantos++] = Atributo{nomeAtributo, valor};
        }
        tag.escrita = FTexto.sliced(FPos, p + 1 - FPos);
        FPos = p + 1;

        tag.nsPai = FNiveis.empty() ? QByteArrayView() : FNiveis.back().ns;
        tag.ns = tag.xmlns.isNull() ? tag.nsPai : tag.xmlns;
        // The span looks into an array that the next start tag overwrites; a visitor that needs
        // the attributes after the call must copy them. The names and values themselves point into
        // the text.
        tag.atributos = std::span<const Atributo>(FAtributos.data(), quantos);
        // Taken before the push, so the root gets 0 and its children 1.
        tag.nivel = int(FNiveis.size());
        FNiveis.push_back(Nivel{tag.nome, tag.ns});
        if (!FVisitante.Abertura(tag))
            return false;
        if (!vazia)
            return true;
        FNiveis.pop_back();
        // An empty tag has no "</", so the position reported is that of its "/": 2 for <a/>, 3 for
        // <a />.
        return FVisitante.Fechamento(tag.nome, p - 1);
    }

    bool Fechamento()
    {
        // Only the open element's name, itself read as a name, closes it:
        // it is compared as it stands, with the ">" after it.
        if (FNiveis.empty())
            return false;
        const QByteArrayView nome = FNiveis.back().nome;
        const qsizetype inicioNome = FPos + 2;
        const qsizetype fimNome = inicioNome + nome.size();
        // The bound is tested first, which keeps the slice inside the text. Requiring ">" right
        // after the name's length refuses </ab> for an open "a", and also a blank before the ">".
        if (fimNome >= FTexto.size() || FTexto[fimNome] != '>' ||
            FTexto.sliced(inicioNome, nome.size()) != nome)
            return false;
        // The visitor is called while the element is still on the stack and before the position
        // moves, so it receives the place of the "</".
        if (!FVisitante.Fechamento(nome, FPos))
            return false;
        FNiveis.pop_back();
        FPos = fimNome + 1;
        return true;
    }

    // Entered on a byte other than "<", so the run is never empty. It goes to the visitor in one
    // piece, with its references still as written.
    bool Texto()
    {
        const auto *dados = reinterpret_cast<const unsigned char *>(FTexto.data());
        const unsigned char *fim = dados + FTexto.size();
        const qsizetype inicio = FPos;
        const qsizetype n = FTexto.size();
        while (FPos < n) {
            // Eight bytes are loaded at once, so the last few of the text go one at a time through
            // the table. After a partial skip fewer than eight were passed, and FPos is still
            // inside the text.
            if (n - FPos >= 8) {
                const int simples = SimplesNoInicio(dados + FPos);
                FPos += simples;
                if (simples == 8)
                    continue;
            }
            switch (kClasses[dados[FPos]]) {
            case kTexto:
            case kInicio:
            case kNome:
                ++FPos;
                break;
            case kMenor:
                return FVisitante.Texto(FTexto.sliced(inicio, FPos - inicio));
            case kReferencia: {
                // The text table is shorter than the attribute one: &quot;, &#9; and &#10; are
                // refused here.
                const Referencia *r = BuscarReferencia(FTexto.sliced(FPos), kRefsTexto);
                if (!r)
                    return false;
                FPos += r->escrita.size();
                break;
            }
            case kUtf8: {
                const qsizetype len = Utf8Valido(dados + FPos, fim);
                if (len == 0)
                    return false;
                FPos += len;
                break;
            }
            case kProibido:
                return false;
            }
        }
        // The end of the text came before any "<". The visitor still gets the run, but the walk is
        // then refused because an element is open.
        return FVisitante.Texto(FTexto.sliced(inicio, FPos - inicio));
    }

    QByteArrayView FTexto;
    Visitante &FVisitante;
    bool FTagsVazias;
    qsizetype FPos = 0;
    std::vector<Nivel> FNiveis;
    std::array<Atributo, 16> FAtributos;
};

} // namespace

bool ParteDeNome(char c)
{
    return ContinuaNome(c);
}

bool Percorrer(QByteArrayView texto, Visitante &visitante, bool tagsVazias)
{
    Leitor leitor(texto, visitante, tagsVazias);
    return leitor.Ler();
}

// The result points either into `escrito` or into `buffer`, so it lasts only while that one is
// unchanged; reusing the buffer for another value invalidates it.
QByteArrayView Decodificado(QByteArrayView escrito, std::string &buffer)
{
    qsizetype i = InicioDeReferencia(escrito);
    if (i < 0)
        return escrito;
    buffer.assign(escrito.data(), std::size_t(i));
    while (i < escrito.size()) {
        if (escrito[i] != '&') {
            buffer.push_back(escrito[i++]);
            continue;
        }
        // The attribute table holds every form of the text table, so it serves both. Decoding is a
        // single pass: "a&lt;b" gives "a<b", and "&amp;lt;" gives "&lt;", which is not decoded
        // again.
        const Referencia *r = BuscarReferencia(escrito.sliced(i), kRefsAtributo);
        if (!r) { // not from the walk
            buffer.push_back(escrito[i++]);
            continue;
        }
        buffer.push_back(r->valor);
        i += r->escrita.size();
    }
    return QByteArrayView(buffer.data(), qsizetype(buffer.size()));
}

} // namespace DFeTextoSerializado
