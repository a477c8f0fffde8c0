#include "dfe/xsd/xsd_pattern_syntax.h"

#include <algorithm>

namespace DFeXsd::Sintaxe {

void TConjunto::Incluir(char32_t de, char32_t ate)
{
    if (de > ate)
        return;
    auto i = std::lower_bound(faixas_.begin(), faixas_.end(), de,
                              [](const TFaixa& f, char32_t c) { return f.ate + 1 < c; });
    auto j = i;
    while (j != faixas_.end() && j->de <= ate + 1) {
        de = std::min(de, j->de);
        ate = std::max(ate, j->ate);
        ++j;
    }
    i = faixas_.erase(i, j);
    faixas_.insert(i, TFaixa{de, ate});
}

void TConjunto::Unir(const TConjunto& outro)
{
    for (const TFaixa& f : outro.faixas_)
        Incluir(f.de, f.ate);
}

TConjunto TConjunto::Complemento() const
{
    TConjunto r;
    char32_t de = 0;
    for (const TFaixa& f : faixas_) {
        if (f.de > de)
            r.faixas_.push_back({de, f.de - 1});
        de = f.ate + 1;
    }
    if (de <= kMaiorCodigo)
        r.faixas_.push_back({de, kMaiorCodigo});
    return r;
}

TConjunto TConjunto::Intersecao(const TConjunto& outro) const
{
    TConjunto r;
    auto a = faixas_.begin();
    auto b = outro.faixas_.begin();
    while (a != faixas_.end() && b != outro.faixas_.end()) {
        const char32_t de = std::max(a->de, b->de);
        const char32_t ate = std::min(a->ate, b->ate);
        if (de <= ate)
            r.faixas_.push_back({de, ate});
        (a->ate < b->ate) ? ++a : ++b;
    }
    return r;
}

bool TConjunto::Contem(char32_t c) const
{
    auto i = std::upper_bound(faixas_.begin(), faixas_.end(), c,
                              [](char32_t x, const TFaixa& f) { return x < f.de; });
    return i != faixas_.begin() && std::prev(i)->ate >= c;
}

const TConjunto& CaracteresXml()
{
    static const TConjunto xml = [] {
        TConjunto c;
        c.Incluir(0x9, 0xA);
        c.Incluir(0xD, 0xD);
        c.Incluir(0x20, 0xD7FF);
        c.Incluir(0xE000, 0xFFFD);
        c.Incluir(0x10000, kMaiorCodigo);
        return c;
    }();
    return xml;
}

namespace {

// The schema engine refuses groups nested deeper than this.
constexpr int kMaiorProfundidade = 50;
// Counts above this are refused (the automaton would be too large anyway).
constexpr std::uint32_t kMaiorContagem = 100000;

// A character class as far as this engine knows it: every code point of
// `certo` is in it, none outside `possivel`. They differ only for \d and \D,
// taken as exactly [0-9] and its complement up to U+065F, the first digit of
// another script being U+0660; a negated class swaps the two, so that what is
// compiled (`certo`) stays inside the class either way.
struct TClasse {
    TConjunto certo;
    TConjunto possivel;

    static TClasse Exata(TConjunto c) { return {c, c}; }
    void Unir(const TClasse& outra)
    {
        certo.Unir(outra.certo);
        possivel.Unir(outra.possivel);
    }
    TClasse Negada() const { return {possivel.Complemento(), certo.Complemento()}; }
};

TClasse Digitos()
{
    TConjunto possivel('0', '9');
    possivel.Incluir(0x660, kMaiorCodigo);
    return {TConjunto('0', '9'), possivel};
}

TClasse Espacos()
{
    TConjunto c('\t', '\n');
    c.Incluir('\r', '\r');
    c.Incluir(' ', ' ');
    return TClasse::Exata(c);
}

// The character a single-character escape stands for (the letter after the
// backslash), or 0 when the letter is no such escape.
char32_t EscapeSimples(char letra)
{
    switch (letra) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '\\': case '|': case '.': case '-': case '^': case '?': case '*':
    case '+': case '{': case '}': case '(': case ')': case '[': case ']':
        return static_cast<char32_t>(letra);
    default: return 0;
    }
}

// The class a multi-character escape stands for; nothing for the escapes
// this engine does not know (\p, \P, \i, \I, \c, \C, \w, \W).
std::optional<TClasse> EscapeMultiplo(char letra)
{
    switch (letra) {
    case 's': return Espacos();
    case 'S': return Espacos().Negada();
    case 'd': return Digitos();
    case 'D': return Digitos().Negada();
    default: return std::nullopt;
    }
}

bool Anulavel(const TNo& no)
{
    switch (no.tipo) {
    case TNo::Tipo::Classe: return false;
    case TNo::Tipo::Repeticao: return no.minimo == 0 || Anulavel(no.filhos.front());
    case TNo::Tipo::Alternativa: return std::any_of(no.filhos.begin(), no.filhos.end(), Anulavel);
    case TNo::Tipo::Sequencia: return std::all_of(no.filhos.begin(), no.filhos.end(), Anulavel);
    }
    return false;
}

// Whether every part of the node reads at least one character and none
// repeats: branches and sequences of classes only.
bool Fixo(const TNo& no)
{
    return no.tipo != TNo::Tipo::Repeticao && !Anulavel(no) && std::all_of(no.filhos.begin(), no.filhos.end(), Fixo);
}

bool RepeticaoVariavel(const TNo& no)
{
    if (no.tipo == TNo::Tipo::Repeticao && no.minimo != no.maximo)
        return true;
    return std::any_of(no.filhos.begin(), no.filhos.end(), RepeticaoVariavel);
}

// A recursive-descent reader of the pattern grammar. It stops at the first
// thing it does not take (falhou_); what it has built then is thrown away.
class TLeitor {
public:
    explicit TLeitor(std::string_view padrao) : p_(padrao) {}

    std::optional<TArvore> Ler()
    {
        arvore_.raiz = Expressao();
        if (falhou_ || pos_ != p_.size())
            return std::nullopt;
        return std::move(arvore_);
    }

private:
    std::string_view p_;
    std::size_t pos_ = 0;
    bool falhou_ = false;
    int profundidade_ = 0;
    TArvore arvore_;

    bool Fim() const { return pos_ >= p_.size(); }
    char Atual() const { return Fim() ? '\0' : p_[pos_]; }
    char Seguinte() const { return pos_ + 1 < p_.size() ? p_[pos_ + 1] : '\0'; }

    // The code point at the reading position (strict UTF-8, a character an
    // XML document can hold), the position moved past it.
    char32_t Codigo()
    {
        const auto b = [this](std::size_t i) { return static_cast<unsigned char>(p_[pos_ + i]); };
        const std::size_t resta = p_.size() - pos_;
        const unsigned char b0 = b(0);
        std::size_t n = 0;
        char32_t c = 0;
        if (b0 < 0x80) {
            n = 1;
            c = b0;
        } else if (b0 >= 0xC2 && b0 < 0xE0) {
            n = 2;
            c = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 < 0xF0) {
            n = 3;
            c = b0 & 0x0Fu;
        } else if (b0 >= 0xF0 && b0 < 0xF5) {
            n = 4;
            c = b0 & 0x07u;
        }
        if (n == 0 || n > resta)
            return Falhar();
        for (std::size_t i = 1; i < n; ++i) {
            if ((b(i) & 0xC0u) != 0x80u)
                return Falhar();
            c = (c << 6) | (b(i) & 0x3Fu);
        }
        static constexpr char32_t menor[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < menor[n] || !CaracteresXml().Contem(c))
            return Falhar();
        pos_ += n;
        return c;
    }

    char32_t Falhar()
    {
        falhou_ = true;
        return 0;
    }

    TNo Folha(const TConjunto& conjunto)
    {
        TNo no;
        no.tipo = TNo::Tipo::Classe;
        no.folha = static_cast<std::uint32_t>(arvore_.folhas.size());
        arvore_.folhas.push_back(conjunto);
        arvore_.atomos.emplace_back();
        return no;
    }

    TNo Literal(char32_t c)
    {
        TNo no = Folha(TConjunto(c, c));
        arvore_.atomos.back().forma = TAtomo::Forma::Literal;
        arvore_.atomos.back().codigo = c;
        return no;
    }

    static TNo Unico(TNo lista)
    {
        return lista.filhos.size() == 1 ? std::move(lista.filhos.front()) : std::move(lista);
    }

    // regExp ::= branch ( '|' branch )*
    TNo Expressao()
    {
        TNo ramos;
        ramos.tipo = TNo::Tipo::Alternativa;
        ramos.filhos.push_back(Ramo());
        while (!falhou_ && Atual() == '|') {
            ++pos_;
            ramos.filhos.push_back(Ramo());
        }
        return Unico(std::move(ramos));
    }

    // branch ::= piece*
    TNo Ramo()
    {
        TNo sequencia;
        while (!falhou_ && !Fim() && Atual() != '|' && Atual() != ')')
            sequencia.filhos.push_back(Peca());
        return Unico(std::move(sequencia));
    }

    // piece ::= atom quantifier?
    TNo Peca()
    {
        const bool grupo = Atual() == '(';
        TNo atomo = Atomo();
        std::uint32_t minimo = 1;
        std::uint32_t maximo = 1;
        switch (Atual()) {
        case '?': ++pos_; minimo = 0; break;
        case '*': ++pos_; minimo = 0; maximo = kSemLimite; break;
        case '+': ++pos_; maximo = kSemLimite; break;
        case '{':
            ++pos_;
            Contagem(minimo, maximo);
            if (grupo)
                ContagemDeGrupo(atomo, maximo);
            else if (maximo > 1)
                ContagemDeClasse(atomo, minimo, maximo);
            break;
        default: break;
        }
        if (falhou_ || (minimo == 1 && maximo == 1))
            return atomo;
        // The schema engine backtracks through an unbounded repeat of a part
        // that itself repeats a varying number of times, and gives up after
        // a fixed number of steps: such values are left to it.
        if (maximo == kSemLimite && RepeticaoVariavel(atomo))
            Falhar();
        TNo repeticao;
        repeticao.tipo = TNo::Tipo::Repeticao;
        repeticao.minimo = minimo;
        repeticao.maximo = maximo;
        repeticao.filhos.push_back(std::move(atomo));
        return repeticao;
    }

    // libxml2 counts the repeats of a group with a counter that a repeat or
    // an empty part inside the group upsets, and keeps the steps of a group
    // counted {0}, which mislead it beside others: it then refuses values
    // the pattern matches. Such patterns are left to it.
    void ContagemDeGrupo(const TNo& grupo, std::uint32_t maximo)
    {
        if (maximo == 0 || !Fixo(grupo))
            Falhar();
    }

    // libxml2 reads a counted class in one step, x{0,m} as x{1,m} beside a
    // way round it.
    void ContagemDeClasse(const TNo& classe, std::uint32_t minimo, std::uint32_t maximo)
    {
        arvore_.atomos[classe.folha].minimo = std::max<std::uint32_t>(minimo, 1);
        arvore_.atomos[classe.folha].maximo = maximo;
    }

    // '{' n ( ',' m? )? '}' with n <= m.
    void Contagem(std::uint32_t& minimo, std::uint32_t& maximo)
    {
        minimo = maximo = Numero();
        if (Atual() == ',') {
            ++pos_;
            maximo = Atual() == '}' ? kSemLimite : Numero();
        }
        if (Atual() != '}' || maximo < minimo)
            Falhar();
        ++pos_;
    }

    std::uint32_t Numero()
    {
        if (Atual() < '0' || Atual() > '9')
            return Falhar();
        std::uint32_t n = 0;
        while (!falhou_ && Atual() >= '0' && Atual() <= '9') {
            n = n * 10 + static_cast<std::uint32_t>(Atual() - '0');
            if (n > kMaiorContagem)
                Falhar();
            ++pos_;
        }
        return n;
    }

    // atom ::= Char | charClass | '(' regExp ')'
    TNo Atomo()
    {
        switch (Atual()) {
        case '(': return Grupo();
        case '[': {
            bool negada = false;
            TNo no = Folha(Colchetes(negada));
            arvore_.atomos.back().forma = TAtomo::Forma::Colchetes;
            arvore_.atomos.back().negada = negada;
            return no;
        }
        case '.': {
            ++pos_;
            TConjunto quebras('\n', '\n');
            quebras.Incluir('\r', '\r');
            return Folha(quebras.Complemento());
        }
        case '\\': {
            ++pos_;
            const char letra = Atual();
            ++pos_;
            if (const char32_t c = EscapeSimples(letra))
                return Literal(c);
            if (const auto classe = EscapeMultiplo(letra))
                return Folha(classe->certo);
            Falhar();
            return {};
        }
        // A quantifier with nothing to repeat, or a brace or bracket that
        // should have been escaped.
        case '?': case '*': case '+': case '{': case '}': case ']':
            Falhar();
            return {};
        default:
            return Literal(Codigo());
        }
    }

    TNo Grupo()
    {
        ++pos_;
        if (++profundidade_ >= kMaiorProfundidade) {
            Falhar();
            return {};
        }
        TNo dentro = Expressao();
        --profundidade_;
        if (Atual() != ')')
            Falhar();
        ++pos_;
        return dentro;
    }

    // charClassExpr ::= '[' '^'? ( charRange | charClassEsc )+ ']', without
    // subtraction. A '-' that is not between the ends of a range stands for
    // itself only first or last; the schema engine reads any other such '-'
    // (and a range opened by an escape) differently, so those are refused.
    TConjunto Colchetes(bool& negada)
    {
        ++pos_;
        negada = Atual() == '^';
        if (negada)
            ++pos_;
        TClasse classe;
        for (bool primeiro = true;; primeiro = false) {
            if (Fim() || Atual() == '[')
                return Falhar(), TConjunto();
            if (Atual() == ']') {
                if (primeiro)
                    return Falhar(), TConjunto();
                ++pos_;
                break;
            }
            if (Atual() == '-') {
                if (!primeiro && Seguinte() != ']')
                    return Falhar(), TConjunto();
                ++pos_;
                classe.Unir(TClasse::Exata(TConjunto('-', '-')));
                continue;
            }
            if (Atual() == '\\') {
                ++pos_;
                const char letra = Atual();
                ++pos_;
                if (const char32_t c = EscapeSimples(letra))
                    classe.Unir(TClasse::Exata(TConjunto(c, c)));
                else if (const auto multiplo = EscapeMultiplo(letra))
                    classe.Unir(*multiplo);
                else
                    return Falhar(), TConjunto();
                continue;
            }
            const char32_t de = Codigo();
            char32_t ate = de;
            if (Atual() == '-' && Seguinte() != ']' && Seguinte() != '[') {
                ++pos_;
                ate = FimDeFaixa();
                if (ate < de)
                    Falhar();
            }
            if (falhou_)
                return {};
            classe.Unir(TClasse::Exata(TConjunto(de, ate)));
        }
        return negada ? classe.Negada().certo : classe.certo;
    }

    // The last character of a range: a character other than '-', '[' and
    // ']', or a single-character escape.
    char32_t FimDeFaixa()
    {
        if (Atual() == '\\') {
            ++pos_;
            const char32_t c = EscapeSimples(Atual());
            ++pos_;
            return c ? c : Falhar();
        }
        if (Fim() || Atual() == '-' || Atual() == '[' || Atual() == ']')
            return Falhar();
        return Codigo();
    }
};

} // namespace

std::optional<TArvore> Analisar(std::string_view padrao)
{
    if (padrao.find('\0') != std::string_view::npos)
        return std::nullopt;
    return TLeitor(padrao).Ler();
}

} // namespace DFeXsd::Sintaxe
