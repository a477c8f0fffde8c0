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
    for (qsizetype i = escrito.indexOf('&'); i >= 0; i = escrito.indexOf('&', i)) {
        const Referencia *r = BuscarReferencia(escrito.sliced(i), refs);
        out << escrito.sliced(inicioSimples, i - inicioSimples) << r->canonica;
        i += r->escrita.size();
        inicioSimples = i;
    }
    out << escrito.sliced(inicioSimples);
}

// Reads the canonical form of one element and where another one ends.
class LeitorC14N final : public Visitante {
public:
    LeitorC14N(QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r, qsizetype tamanho)
        : FNomeC14N(nomeC14N), FNomeDestino(nomeDestino), FR(r), FTamanho(tamanho)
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
            FSaida.emplace(FR.c14n, FTamanho);
        }
        if (!DentroDoC14N())
            return true;

        Saida &out = *FSaida;
        out << '<' << tag.nome;
        // Namespaces: all in scope on the first element, then each change.
        const bool primeiro = tag.nivel == FNivelC14N;
        if (primeiro ? !tag.ns.isEmpty() : (!tag.xmlns.isNull() && tag.xmlns != tag.nsPai))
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
        if (DentroDoC14N())
            AcrescentarCanonico(escrito, kRefsTexto, *FSaida);
        return true;
    }

    bool Fechamento(QByteArrayView nome, qsizetype posicao) override
    {
        const int nivel = FNivel--;
        if (nivel == FNivelDestino) {
            FR.fimDestino = posicao;
            FNivelDestino = -1;
        }
        if (DentroDoC14N()) {
            *FSaida << "</" << nome << '>';
            if (nivel == FNivelC14N) {
                FNivelC14N = -1;
                FSaida->Terminar();
            }
        }
        return true;
    }

private:
    bool DentroDoC14N() const { return FNivelC14N >= 0; }

    static void Atributos(std::span<const Atributo> atributos, Saida &out)
    {
        for (const Atributo &a : atributos) {
            out << ' ' << a.nome << "=\"";
            AcrescentarCanonico(a.valor, kRefsAtributo, out);
            out << '"';
        }
    }

    QByteArrayView FNomeC14N;
    QByteArrayView FNomeDestino;
    Leitura &FR;
    qsizetype FTamanho;
    int FNivel = -1; // of the element open last
    bool FDestinoVisto = false;
    bool FC14NVisto = false;
    int FNivelDestino = -1;
    int FNivelC14N = -1;
    std::optional<Saida> FSaida; // into FR.c14n, from the element's start
};

} // namespace

bool Ler(QByteArrayView texto, QByteArrayView nomeC14N, QByteArrayView nomeDestino, Leitura &r)
{
    r = Leitura();
    LeitorC14N leitor(nomeC14N, nomeDestino, r, texto.size());
    const bool ok = Percorrer(texto, leitor);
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
