#include "dfe/ssl/serialized_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace DFeTextoSerializado {

namespace {

// What each byte is to the reader, looked up in one table.
enum Classe : unsigned char {
    kTexto,     // taken as it is in text
    kInicio,    // starts and continues a name (also text)
    kNome,      // continues a name (also text)
    kMenor,     // "<"
    kReferencia, // "&"
    kUtf8,      // starts or continues a multi-byte character
    kProibido,  // not in text as written by the library
};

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
    return kClasses[static_cast<unsigned char>(c)];
}

bool InicioDeNome(char c)
{
    return ClasseDe(c) == kInicio;
}

bool ParteDeNome(char c)
{
    const Classe k = ClasseDe(c);
    return k == kInicio || k == kNome;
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
    for (char c : uri) {
        const bool simples = ParteDeNome(c) || c == ':' || c == '/' || c == '#' || c == '~' || c == '?' ||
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
    if (fim - p < n || p[1] < min || p[1] > max)
        return 0;
    for (qsizetype i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) // U+FFFE, U+FFFF
        return 0;
    return n;
}

struct Atributo {
    QByteArrayView nome;
    QByteArrayView valor; // as written, between the quotes
};

// References the library writes, and what the canonical form has instead.
struct Referencia {
    QByteArrayView escrita;
    QByteArrayView canonica;
};
constexpr std::array<Referencia, 4> kRefsTexto{{
    {"&lt;", "&lt;"}, {"&gt;", "&gt;"}, {"&amp;", "&amp;"}, {"&#13;", "&#xD;"}}};
constexpr std::array<Referencia, 7> kRefsAtributo{{{"&lt;", "&lt;"},
                                                   {"&gt;", ">"},
                                                   {"&amp;", "&amp;"},
                                                   {"&quot;", "&quot;"},
                                                   {"&#9;", "&#x9;"},
                                                   {"&#10;", "&#xA;"},
                                                   {"&#13;", "&#xD;"}}};

template <std::size_t N>
const Referencia *BuscarReferencia(QByteArrayView resto, const std::array<Referencia, N> &refs)
{
    for (const Referencia &r : refs)
        if (resto.startsWith(r.escrita))
            return &r;
    return nullptr;
}

// Checks an attribute value (ASCII, references as the library writes them)
// and appends its canonical form when `saida` is given.
bool ValorDeAtributo(QByteArrayView valor, QByteArray *saida)
{
    qsizetype inicioSimples = 0;
    for (qsizetype i = 0; i < valor.size();) {
        const unsigned char c = static_cast<unsigned char>(valor[i]);
        if (c == '&') {
            const Referencia *r = BuscarReferencia(valor.sliced(i), kRefsAtributo);
            if (!r)
                return false;
            if (saida) {
                saida->append(valor.sliced(inicioSimples, i - inicioSimples));
                saida->append(r->canonica);
            }
            i += r->escrita.size();
            inicioSimples = i;
            continue;
        }
        if (c < 0x20 || c >= 0x7F || c == '<' || c == '>' || c == '"')
            return false;
        ++i;
    }
    if (saida)
        saida->append(valor.sliced(inicioSimples));
    return true;
}

struct Nivel {
    QByteArrayView nome;
    QByteArrayView ns; // the default namespace in scope
};

class Leitor {
public:
    Leitor(QByteArrayView texto, QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r)
        : FTexto(texto), FNomeC14N(nomeC14N), FNomeDestino(nomeDestino), FR(r)
    {
    }

    bool Ler()
    {
        FR = Leitura();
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
        return false;
    }

private:
    bool DentroDoC14N() const { return FNivelC14N >= 0; }

    qsizetype LerNome(qsizetype p) const
    {
        if (p >= FTexto.size() || !InicioDeNome(FTexto[p]))
            return -1;
        qsizetype q = p + 1;
        while (q < FTexto.size() && ParteDeNome(FTexto[q]))
            ++q;
        return q;
    }

    bool Abertura()
    {
        const qsizetype inicioNome = FPos + 1;
        const qsizetype fimNome = LerNome(inicioNome);
        if (fimNome < 0)
            return false;
        const QByteArrayView nome = FTexto.sliced(inicioNome, fimNome - inicioNome);
        QByteArrayView xmlns;
        std::array<Atributo, 16> atributos;
        std::size_t quantos = 0;
        qsizetype p = fimNome;
        for (;;) {
            if (p >= FTexto.size())
                return false;
            if (FTexto[p] == '>')
                break;
            if (FTexto[p] != ' ')
                return false;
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
                if (quantos > 0 || !xmlns.isNull() || !NamespaceAceito(valor))
                    return false;
                xmlns = valor;
                continue;
            }
            if (quantos == atributos.size() || !ValorDeAtributo(valor, nullptr))
                return false;
            for (std::size_t i = 0; i < quantos; ++i)
                if (atributos[i].nome == nomeAtributo)
                    return false;
            atributos[quantos++] = Atributo{nomeAtributo, valor};
        }
        FPos = p + 1;

        const QByteArrayView nsPai = FNiveis.empty() ? QByteArrayView() : FNiveis.back().ns;
        const QByteArrayView ns = xmlns.isNull() ? nsPai : xmlns;
        const int nivel = int(FNiveis.size());
        FNiveis.push_back(Nivel{nome, ns});
        if (nome == "Signature")
            FR.temAssinatura = true;
        if (!FDestinoVisto && (FNomeDestino.isEmpty() ? nivel == 0 : nome == FNomeDestino)) {
            FDestinoVisto = true;
            FNivelDestino = nivel;
        }
        if (!FC14NVisto && (FNomeC14N.isEmpty() ? nivel == 0 : nome == FNomeC14N)) {
            FC14NVisto = true;
            FNivelC14N = nivel;
            FR.c14n.reserve(FTexto.size());
        }
        if (!DentroDoC14N())
            return true;

        QByteArray &out = FR.c14n;
        out.append('<').append(nome);
        // Namespaces: all in scope on the first element, then each change.
        const bool primeiro = nivel == FNivelC14N;
        if (primeiro ? !ns.isEmpty() : (!xmlns.isNull() && xmlns != nsPai))
            out.append(" xmlns=\"").append(ns).append('"');
        std::sort(atributos.begin(), atributos.begin() + quantos,
                  [](const Atributo &a, const Atributo &b) { return a.nome < b.nome; });
        for (std::size_t i = 0; i < quantos; ++i) {
            out.append(' ').append(atributos[i].nome).append("=\"");
            ValorDeAtributo(atributos[i].valor, &out);
            out.append('"');
        }
        out.append('>');
        return true;
    }

    bool Fechamento()
    {
        const qsizetype inicioNome = FPos + 2;
        const qsizetype fimNome = LerNome(inicioNome);
        if (fimNome < 0 || fimNome >= FTexto.size() || FTexto[fimNome] != '>' || FNiveis.empty())
            return false;
        const QByteArrayView nome = FTexto.sliced(inicioNome, fimNome - inicioNome);
        if (nome != FNiveis.back().nome)
            return false;
        const int nivel = int(FNiveis.size()) - 1;
        if (nivel == FNivelDestino) {
            FR.fimDestino = FPos;
            FNivelDestino = -1;
        }
        if (DentroDoC14N()) {
            FR.c14n.append("</").append(nome).append('>');
            if (nivel == FNivelC14N)
                FNivelC14N = -1;
        }
        FNiveis.pop_back();
        FPos = fimNome + 1;
        return true;
    }

    bool Texto()
    {
        const auto *dados = reinterpret_cast<const unsigned char *>(FTexto.data());
        const unsigned char *fim = dados + FTexto.size();
        const bool copiar = DentroDoC14N();
        qsizetype inicioSimples = FPos;
        auto copiarAte = [&](qsizetype ate) {
            if (copiar)
                FR.c14n.append(FTexto.sliced(inicioSimples, ate - inicioSimples));
        };
        const qsizetype n = FTexto.size();
        while (FPos < n) {
            switch (kClasses[dados[FPos]]) {
            case kTexto:
            case kInicio:
            case kNome:
                ++FPos;
                break;
            case kMenor:
                copiarAte(FPos);
                return true;
            case kReferencia: {
                const Referencia *r = BuscarReferencia(FTexto.sliced(FPos), kRefsTexto);
                if (!r)
                    return false;
                copiarAte(FPos);
                if (copiar)
                    FR.c14n.append(r->canonica);
                FPos += r->escrita.size();
                inicioSimples = FPos;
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
        copiarAte(FPos);
        return true;
    }

    QByteArrayView FTexto;
    QByteArrayView FNomeC14N;
    QByteArrayView FNomeDestino;
    Leitura &FR;
    qsizetype FPos = 0;
    std::vector<Nivel> FNiveis;
    bool FDestinoVisto = false;
    bool FC14NVisto = false;
    int FNivelDestino = -1;
    int FNivelC14N = -1;
};

} // namespace

bool Ler(QByteArrayView texto, QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r)
{
    Leitor leitor(texto, nomeC14N, nomeDestino, r);
    const bool ok = leitor.Ler();
    if (!ok)
        r = Leitura();
    return ok;
}

QByteArray SemTagsVazias(const QByteArray &texto)
{
    QByteArray out;
    out.reserve(texto.size() + 256);
    qsizetype de = 0;
    for (qsizetype fim = texto.indexOf("/>"); fim >= 0; fim = texto.indexOf("/>", fim + 2)) {
        const qsizetype abre = texto.lastIndexOf('<', fim);
        if (abre < de)
            continue;
        qsizetype fimNome = abre + 1;
        while (fimNome < fim && ParteDeNome(texto[fimNome]))
            ++fimNome;
        qsizetype antes = fim;
        while (antes > fimNome && texto[antes - 1] == ' ')
            --antes;
        out.append(texto.sliced(de, antes - de)).append("></").append(texto.sliced(abre + 1, fimNome - abre - 1));
        out.append('>');
        de = fim + 2;
    }
    out.append(texto.sliced(de));
    return out;
}

} // namespace DFeTextoSerializado
