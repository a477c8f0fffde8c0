#include "dfe/xsd/xsd_content_model.h"


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace DFeXsd {

namespace {

// What a particle contributes to the automaton: whether it matches no
// child, the positions it may start and end with.
struct TParte {
    bool anulavel = true;
    std::vector<int> primeiras;
    std::vector<int> ultimas;
};

void Unir(std::vector<int> &a, const std::vector<int> &b)
{
    for (int x : b)
        if (std::find(a.begin(), a.end(), x) == a.end())
            a.push_back(x);
}

// A group repeated from m to n times (n > 1, or m > 1) as the sequence of
// its copies: m required ones, then n - m nested optional ones
// (G (G (G)?)?)?, so that every repetition matches one way only; for an
// unbounded n, m - 1 copies and one repeated. Nothing for a count too large
// to copy.
std::optional<TParticula> Desdobrado(const TParticula &g)
{
    constexpr int kMaximoDeCopias = 64;
    if (g.minimo > kMaximoDeCopias || g.maximo > kMaximoDeCopias)
        return std::nullopt;
    TParticula uma = g;
    uma.minimo = uma.maximo = 1;
    TParticula r;
    r.tipo = TParticula::Sequencia;
    if (g.maximo == -1) {
        r.filhos.assign(std::size_t(g.minimo - 1), uma);
        uma.maximo = -1;
        r.filhos.push_back(uma);
        return r;
    }
    r.filhos.assign(std::size_t(g.minimo), uma);
    std::optional<TParticula> cauda;
    for (int i = g.minimo; i < g.maximo; ++i) {
        TParticula opcional;
        opcional.tipo = TParticula::Sequencia;
        opcional.minimo = 0;
        opcional.filhos.push_back(uma);
        if (cauda)
            opcional.filhos.push_back(std::move(*cauda));
        cauda = std::move(opcional);
    }
    if (cauda)
        r.filhos.push_back(std::move(*cauda));
    return r;
}

class TConstrutor {
public:
    std::optional<TParte> Visitar(const TParticula &p)
    {
        if (p.maximo == 0)
            return TParte{};
        if (p.tipo == TParticula::Elemento) {
            const int i = int(FModelo.posicoes.size());
            FModelo.posicoes.push_back(
                TPosicao{p.nome, p.ns, Prefixo(QByteArrayView(p.nome)), p.elemento,
                         p.minimo, p.maximo, false, {}});
            return TParte{p.minimo == 0, {i}, {i}};
        }
        if (p.minimo > 1 || (p.maximo != 1 && p.maximo != -1)) {
            const std::optional<TParticula> copias = Desdobrado(p);
            return copias ? Visitar(*copias) : std::nullopt;
        }
        TParte r;
        r.anulavel = p.tipo == TParticula::Sequencia;
        for (const TParticula &filho : p.filhos) {
            std::optional<TParte> f = Visitar(filho);
            if (!f)
                return std::nullopt;
            if (p.tipo == TParticula::Escolha) {
                r.anulavel = r.anulavel || f->anulavel;
                Unir(r.primeiras, f->primeiras);
                Unir(r.ultimas, f->ultimas);
                continue;
            }
            Ligar(r.ultimas, f->primeiras);
            if (r.anulavel)
                Unir(r.primeiras, f->primeiras);
            if (f->anulavel)
                Unir(r.ultimas, f->ultimas);
            else
                r.ultimas = f->ultimas;
            r.anulavel = r.anulavel && f->anulavel;
        }
        if (p.maximo == -1)
            Ligar(r.ultimas, r.primeiras);
        if (p.minimo == 0)
            r.anulavel = true;
        return r;
    }

    TModelo FModelo;

private:
    void Ligar(const std::vector<int> &de, const std::vector<int> &para)
    {
        for (int d : de)
            Unir(FModelo.posicoes[std::size_t(d)].seguintes, para);
    }
};

// A child's name, and its first bytes as one word to tell most others from
// it at once.
struct TNome {
    QByteArrayView nome, ns;
    std::uint64_t prefixo;
};

bool Casa(const TPosicao &p, const TNome &n)
{
    return p.prefixo == n.prefixo && p.nome == n.nome && p.ns == n.ns;
}

} // namespace

TParticula TParticula::De(std::string nome, std::string ns, const TElemento *e, int minimo, int maximo)
{
    TParticula p;
    p.tipo = Elemento;
    p.nome = std::move(nome);
    p.ns = std::move(ns);
    p.elemento = e;
    p.minimo = minimo;
    p.maximo = maximo;
    return p;
}

std::optional<TModelo> CompilarModelo(const TParticula &raiz)
{
    TConstrutor c;
    std::optional<TParte> r = c.Visitar(raiz);
    if (!r)
        return std::nullopt;
    TModelo &m = c.FModelo;
    for (int u : r->ultimas)
        m.posicoes[std::size_t(u)].final = true;
    m.iniciais = r->primeiras;
    m.vazioAceito = r->anulavel;
    // Each list in the order of the prefixes, where a child finds the
    // positions it may match by a search.
    const auto porPrefixo = [&](std::vector<int> &lista) {
        std::sort(lista.begin(), lista.end(), [&](int a, int b) {
            return std::pair(m.posicoes[std::size_t(a)].prefixo, a) < std::pair(m.posicoes[std::size_t(b)].prefixo, b);
        });
    };
    porPrefixo(m.iniciais);
    for (TPosicao &p : m.posicoes)
        porPrefixo(p.seguintes);
    return std::move(c.FModelo);
}

bool TCursor::Acrescentar(std::array<TEstado, kMaxEstados> &novos, int &quantos, TEstado e) const
{
    for (int i = 0; i < quantos; ++i)
        if (novos[std::size_t(i)].posicao == e.posicao && novos[std::size_t(i)].vezes == e.vezes)
            return true;
    if (quantos == kMaxEstados)
        return false;
    novos[std::size_t(quantos++)] = e;
    return true;
}

std::uint64_t Prefixo(QByteArrayView nome)
{
    // Copied a byte at a time into a word's bytes: a copy of a length known
    // only here would be a call for each child.
    char bytes[8] = {};
    for (qsizetype i = 0; i < std::min<qsizetype>(nome.size(), 8); ++i)
        bytes[i] = nome[i];
    std::uint64_t p;
    std::memcpy(&p, bytes, 8);
    return p;
}

bool TCursor::Avancar(const TModelo &modelo, QByteArrayView nome, QByteArrayView ns, const TElemento *&elemento)
{
    std::array<TEstado, kMaxEstados> novos;
    int quantos = 0;
    const TNome filho{nome, ns, Prefixo(nome)};
    auto seguir = [&](const std::vector<int> &posicoes) {
        auto q = std::lower_bound(posicoes.begin(), posicoes.end(), filho.prefixo, [&](int a, std::uint64_t prefixo) {
            return modelo.posicoes[std::size_t(a)].prefixo < prefixo;
        });
        for (; q != posicoes.end() && modelo.posicoes[std::size_t(*q)].prefixo == filho.prefixo; ++q)
            if (Casa(modelo.posicoes[std::size_t(*q)], filho) && !Acrescentar(novos, quantos, TEstado{*q, 1}))
                return false;
        return true;
    };
    if (FInicio) {
        if (!seguir(modelo.iniciais))
            return false;
    } else {
        for (int i = 0; i < FQuantos; ++i) {
            const TEstado s = FEstados[std::size_t(i)];
            const TPosicao &p = modelo.posicoes[std::size_t(s.posicao)];
            if ((p.maximo < 0 || s.vezes < p.maximo) && Casa(p, filho)) {
                // Past minOccurs, an unbounded count matters no more.
                const int teto = p.maximo < 0 ? std::max(p.minimo, 1) : p.maximo;
                if (!Acrescentar(novos, quantos, TEstado{s.posicao, std::min(s.vezes + 1, teto)}))
                    return false;
            }
            if (s.vezes >= p.minimo && !seguir(p.seguintes))
                return false;
        }
    }
    if (quantos == 0)
        return false;
    elemento = modelo.posicoes[std::size_t(novos[0].posicao)].elemento;
    for (int i = 1; i < quantos; ++i)
        if (modelo.posicoes[std::size_t(novos[std::size_t(i)].posicao)].elemento != elemento)
            return false;
    FEstados = novos;
    FQuantos = quantos;
    FInicio = false;
    return true;
}

bool TCursor::PodeTerminar(const TModelo &modelo) const
{
    if (FInicio)
        return modelo.vazioAceito;
    for (int i = 0; i < FQuantos; ++i) {
        const TEstado s = FEstados[std::size_t(i)];
        const TPosicao &p = modelo.posicoes[std::size_t(s.posicao)];
        if (p.final && s.vezes >= p.minimo)
            return true;
    }
    return false;
}

} // namespace DFeXsd
