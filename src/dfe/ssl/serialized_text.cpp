#include "dfe/ssl/serialized_text.h"

#include "dfe/xsd/serialized_text_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

namespace DFeTextoSerializado {

namespace {

// Bytes appended to an array held at a size ahead of them, cut to what was
// written when done: the many short pieces of a canonical form are copied
// with no call to the array each.
class Saida {
public:
    Saida(QByteArray &destino, qsizetype reserva) : FDestino(destino)
    {
        FDestino.resize(std::max<qsizetype>(reserva, 64));
        FInicio = FDestino.data();
    }

    Saida &operator<<(QByteArrayView v)
    {
        if (FFim + v.size() > FDestino.size())
            Crescer(v.size());
        std::memcpy(FInicio + FFim, v.data(), std::size_t(v.size()));
        FFim += v.size();
        return *this;
    }
    Saida &operator<<(char c) { return *this << QByteArrayView(&c, 1); }

    void Terminar() { FDestino.truncate(FFim); }

private:
    void Crescer(qsizetype falta)
    {
        FDestino.resize(std::max(2 * FDestino.size(), FFim + falta));
        FInicio = FDestino.data();
    }

    QByteArray &FDestino;
    char *FInicio = nullptr;
    qsizetype FFim = 0;
};

// Appends the canonical form of a text or attribute value as written.
template <std::size_t N>
void AcrescentarCanonico(QByteArrayView escrito, const std::array<Referencia, N> &refs, Saida &out)
{
    qsizetype inicioSimples = 0;
    for (qsizetype i = InicioDeReferencia(escrito); i >= 0; i = InicioDeReferencia(escrito, i)) {
        const Referencia *r = BuscarReferencia(escrito.sliced(i), refs);
        out << escrito.sliced(inicioSimples, i - inicioSimples) << r->canonica;
        i += r->escrita.size();
        inicioSimples = i;
    }
    out << escrito.sliced(inicioSimples);
}

// The value as written is its own canonical form: each reference in it is
// written canonically already.
template <std::size_t N>
bool CanonicoComoEscrito(QByteArrayView escrito, const std::array<Referencia, N> &refs)
{
    for (qsizetype i = InicioDeReferencia(escrito); i >= 0; i = InicioDeReferencia(escrito, i + 1)) {
        const Referencia *r = BuscarReferencia(escrito.sliced(i), refs);
        if (!r || r->escrita != r->canonica)
            return false;
    }
    return true;
}

// Reads the canonical form of one element and where another one ends. Most
// of the element's text is its own canonical form: such runs are copied as
// they stand, and only what reads otherwise (the first tag's namespace,
// attributes out of order, references written another way) is written anew.
class LeitorC14N final : public Visitante {
public:
    LeitorC14N(QByteArrayView texto, QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r)
        : FTexto(texto), FNomeC14N(nomeC14N), FNomeDestino(nomeDestino), FR(r)
    {
    }

    bool Abertura(const TagAberta &tag) override
    {
        ++FNivel;
        if (tag.nome == "Signature")
            FR.temAssinatura = true;
        if (!FDestinoVisto && (FNomeDestino.isEmpty() ? tag.nivel == 0 : tag.nome == FNomeDestino)) {
            FDestinoVisto = true;
            FNivelDestino = tag.nivel;
        }
        if (!FC14NVisto && (FNomeC14N.isEmpty() ? tag.nivel == 0 : tag.nome == FNomeC14N)) {
            FC14NVisto = true;
            FNivelC14N = tag.nivel;
            FSaida.emplace(FR.c14n, FTexto.size());
            FCopiarDe = tag.escrita.data();
        }
        if (!DentroDoC14N())
            return true;

        // Namespaces: all in scope on the first element, then each change.
        const bool primeiro = tag.nivel == FNivelC14N;
        const bool comXmlns = primeiro ? !tag.ns.isEmpty() : (!tag.xmlns.isNull() && tag.xmlns != tag.nsPai);
        if (comXmlns == !tag.xmlns.isNull() && AtributosCanonicos(tag.atributos))
            return true;

        Saida &out = Reescrever(tag.escrita);
        out << '<' << tag.nome;
        if (comXmlns)
            out << " xmlns=\"" << tag.ns << '"';
        // Attributes in the order of their names; most tags have one at most.
        if (tag.atributos.size() < 2) {
            Atributos(tag.atributos, out);
        } else {
            std::array<Atributo, 16> ordenados;
            const auto fim = std::copy(tag.atributos.begin(), tag.atributos.end(), ordenados.begin());
            std::sort(ordenados.begin(), fim, [](const Atributo &a, const Atributo &b) { return a.nome < b.nome; });
            Atributos(std::span<const Atributo>(ordenados.begin(), fim), out);
        }
        out << '>';
        return true;
    }

    bool Texto(QByteArrayView escrito) override
    {
        if (DentroDoC14N() && !CanonicoComoEscrito(escrito, kRefsTexto))
            AcrescentarCanonico(escrito, kRefsTexto, Reescrever(escrito));
        return true;
    }

    bool Fechamento(QByteArrayView nome, qsizetype posicao) override
    {
        const int nivel = FNivel--;
        if (nivel == FNivelDestino) {
            FR.fimDestino = posicao;
            FNivelDestino = -1;
        }
        // An end tag is written as its canonical form.
        if (DentroDoC14N() && nivel == FNivelC14N) {
            const char *fim = FTexto.data() + posicao + nome.size() + 3; // "</", ">"
            *FSaida << QByteArrayView(FCopiarDe, fim - FCopiarDe);
            FNivelC14N = -1;
            FSaida->Terminar();
        }
        return true;
    }

private:
    bool DentroDoC14N() const { return FNivelC14N >= 0; }

    // The output, with the text copied up to `escrito`, which the caller
    // writes in its canonical form; copying goes on after it.
    Saida &Reescrever(QByteArrayView escrito)
    {
        *FSaida << QByteArrayView(FCopiarDe, escrito.data() - FCopiarDe);
        FCopiarDe = escrito.data() + escrito.size();
        return *FSaida;
    }

    // In the order of their names, each value its own canonical form.
    static bool AtributosCanonicos(std::span<const Atributo> atributos)
    {
        for (std::size_t i = 0; i < atributos.size(); ++i)
            if ((i > 0 && atributos[i].nome < atributos[i - 1].nome) ||
                !CanonicoComoEscrito(atributos[i].valor, kRefsAtributo))
                return false;
        return true;
    }

    static void Atributos(std::span<const Atributo> atributos, Saida &out)
    {
        for (const Atributo &a : atributos) {
            out << ' ' << a.nome << "=\"";
            AcrescentarCanonico(a.valor, kRefsAtributo, out);
            out << '"';
        }
    }

    QByteArrayView FTexto;
    QByteArrayView FNomeC14N;
    QByteArrayView FNomeDestino;
    Leitura &FR;
    int FNivel = -1; // of the element open last
    bool FDestinoVisto = false;
    bool FC14NVisto = false;
    int FNivelDestino = -1;
    int FNivelC14N = -1;
    std::optional<Saida> FSaida; // into FR.c14n, from the element's start
    const char *FCopiarDe = nullptr; // the text not yet in FSaida, up to the event read
};

} // namespace

bool Ler(QByteArrayView texto, QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r)
{
    r = Leitura();
    LeitorC14N leitor(texto, nomeC14N, nomeDestino, r);
    const bool ok = Percorrer(texto, leitor);
    if (!ok)
        r = Leitura();
    return ok;
}

QByteArray SemTagsVazias(const QByteArray &texto)
{
    // Where the next "/>" starts from `de`, or -1: each ">" found by the C
    // library's byte search, the byte before it looked at.
    const auto barraMaior = [&](qsizetype de) -> qsizetype {
        for (qsizetype p = de + 1; p < texto.size();) {
            const void *maior = std::memchr(texto.constData() + p, '>', std::size_t(texto.size() - p));
            if (!maior)
                return -1;
            p = static_cast<const char *>(maior) - texto.constData();
            if (texto[p - 1] == '/')
                return p - 1;
            ++p;
        }
        return -1;
    };
    QByteArray out;
    out.reserve(texto.size() + 256);
    qsizetype de = 0;
    for (qsizetype fim = barraMaior(0); fim >= 0; fim = barraMaior(fim + 2)) {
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
