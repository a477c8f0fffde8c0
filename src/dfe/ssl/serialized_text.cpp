#include "dfe/ssl/serialized_text.h"

#include "dfe/xsd/serialized_text_reader.h"

#include <algorithm>
#include <array>

namespace DFeTextoSerializado {

namespace {

// Appends the canonical form of a text or attribute value as written.
template <std::size_t N>
void AcrescentarCanonico(QByteArrayView escrito, const std::array<Referencia, N> &refs, QByteArray &out)
{
    qsizetype inicioSimples = 0;
    for (qsizetype i = escrito.indexOf('&'); i >= 0; i = escrito.indexOf('&', i)) {
        const Referencia *r = BuscarReferencia(escrito.sliced(i), refs);
        out.append(escrito.sliced(inicioSimples, i - inicioSimples)).append(r->canonica);
        i += r->escrita.size();
        inicioSimples = i;
    }
    out.append(escrito.sliced(inicioSimples));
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
            FR.c14n.reserve(FTamanho);
        }
        if (!DentroDoC14N())
            return true;

        QByteArray &out = FR.c14n;
        out.append('<').append(tag.nome);
        // Namespaces: all in scope on the first element, then each change.
        const bool primeiro = tag.nivel == FNivelC14N;
        if (primeiro ? !tag.ns.isEmpty() : (!tag.xmlns.isNull() && tag.xmlns != tag.nsPai))
            out.append(" xmlns=\"").append(tag.ns).append('"');
        std::array<Atributo, 16> atributos;
        std::copy(tag.atributos.begin(), tag.atributos.end(), atributos.begin());
        const auto fim = atributos.begin() + tag.atributos.size();
        std::sort(atributos.begin(), fim, [](const Atributo &a, const Atributo &b) { return a.nome < b.nome; });
        for (auto a = atributos.begin(); a != fim; ++a) {
            out.append(' ').append(a->nome).append("=\"");
            AcrescentarCanonico(a->valor, kRefsAtributo, out);
            out.append('"');
        }
        out.append('>');
        return true;
    }

    bool Texto(QByteArrayView escrito) override
    {
        if (DentroDoC14N())
            AcrescentarCanonico(escrito, kRefsTexto, FR.c14n);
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
            FR.c14n.append("</").append(nome).append('>');
            if (nivel == FNivelC14N)
                FNivelC14N = -1;
        }
        return true;
    }

private:
    bool DentroDoC14N() const { return FNivelC14N >= 0; }

    QByteArrayView FNomeC14N;
    QByteArrayView FNomeDestino;
    Leitura &FR;
    qsizetype FTamanho;
    int FNivel = -1; // of the element open last
    bool FDestinoVisto = false;
    bool FC14NVisto = false;
    int FNivelDestino = -1;
    int FNivelC14N = -1;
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
