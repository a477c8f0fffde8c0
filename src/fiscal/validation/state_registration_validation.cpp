/*
 * Validates state registrations (IE) with one table-driven algorithm instead of a routine for each
 * state. RegraInscEst picks a row of kRegras by state and number, lets AjustarRegra change a copy
 * of it, checks each character against the row's pattern and then recomputes one or two check
 * digits with the weights of kPesos. Positions are counted from the right in a 14-character field,
 * so layouts of different lengths can share weight rows. Errors leave through fMsgErro, and the
 * possibly padded number is written back to fDoctoValidado.
 */
#include "fiscal/validation/state_registration_validation.h"

#include "fiscal/validation/document_validator.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

#include <array>
#include <cstring>
#include <string_view>

namespace FisValidador {

namespace {

// No row of kRegras may have a Tamanho above this, since the pattern, the weights and the padded
// field are all indexed up to it.
constexpr int kCampo = 14;  // the IE is right-aligned in a field of 14 positions

// Weight rows; entry k is the weight of position k + 1 counted from the right.
constexpr int kPesos[14][kCampo] = {
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5},
    {2, 0, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},
    {0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9, 0, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5},
    {0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8},
    {0, 0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7},
    {0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 0},
    {0, 0, 0, 0, 10, 8, 7, 6, 5, 4, 3, 1, 0, 0},
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 3, 0, 0},
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7},
};

// One registration layout of a state. Routine letters: A adds the tens of
// every product, B multiplies the sum by 10, C adds 5 + 4 * FatorF (only the
// first of A, B, C present applies); E takes the modulus minus the remainder,
// otherwise (D) the remainder is the digit.
struct TRegraIE {
    const char *UF;
    int SeTamanho;       // applies only to an IE of this length (0: any)
    bool SeP;            // applies only to an IE beginning with "P"
    int Tamanho;
    const char *Padrao;  // positions from the left: d any digit, X / Y the check digits,
                         // "7,8" one of, "1-9" a range, else that very character
    int xTP, xMD;
    // The xTP and yTP routine numbers are 1-based rows of kPesos. A row must give weight 0 to the
    // position of the digit it computes, and the X row also to the position of Y, because the sum
    // runs over the whole number as typed.
    const char *xROT;
    int yTP, yMD;        // yTP 0: no second check digit
    const char *yROT;
    int FatorF, FatorG;  // digit given for a computed 11 / 10
};

// The first row of a state whose condition holds is taken. The moduli of BA
// (0 here) and the AP, GO factors depend on the number: see AjustarRegra.
constexpr TRegraIE kRegras[] = {
    {"AC", 9, false, 9, "0 1 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"AC", 0, false, 13, "0 1 d d d d d d d d d X Y", 2, 11, "E", 1, 11, "E", 0, 0},
    {"AL", 0, false, 9, "2 4 d d d d d d X", 1, 11, "BD", 0, 0, "", 0, 0},
    {"AP", 0, false, 9, "0 3 d d d d d d X", 1, 11, "CE", 0, 0, "", 0, 0},
    {"AM", 0, false, 9, "d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"BA", 0, false, 9, "d d d d d d d Y X", 2, 0, "E", 3, 0, "E", 0, 0},
    {"CE", 0, false, 9, "0 d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"DF", 0, false, 13, "0 7,8 d d d d d d d d d X Y", 2, 11, "E", 1, 11, "E", 0, 0},
    {"ES", 0, false, 9, "d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"GO", 0, false, 9, "1 0,1,5 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"MA", 0, false, 9, "1 2 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"MT", 0, false, 11, "d d d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"MS", 0, false, 9, "2 8 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"MG", 0, false, 13, "d d d d d d d d d d d X Y", 10, 10, "AE", 11, 11, "E", 0, 0},
    {"PA", 0, false, 9, "1 5 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"PB", 0, false, 9, "1 6 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"PR", 0, false, 10, "d d d d d d d d X Y", 9, 11, "E", 8, 11, "E", 0, 0},
    {"PE", 14, false, 14, "1 8 1-9 d d d d d d d d d d X", 7, 11, "E", 0, 0, "", 1, 0},
    {"PE", 0, false, 9, "d d d d d d d X Y", 14, 11, "E", 7, 11, "E", 0, 0},
    {"PI", 0, false, 9, "1 9 d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"RJ", 0, false, 8, "1,7,8,9 d d d d d d X", 8, 11, "E", 0, 0, "", 0, 0},
    {"RN", 9, false, 9, "2 0 d d d d d d X", 1, 11, "BD", 0, 0, "", 0, 0},
    {"RN", 0, false, 10, "2 0 d d d d d d d X", 11, 11, "BD", 0, 0, "", 0, 0},
    {"RS", 0, false, 10, "d d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"RO", 9, false, 9, "1-9 d d d d d d d X", 4, 11, "E", 0, 0, "", 1, 0},
    {"RO", 0, false, 14, "d d d d d d d d d d d d d X", 1, 11, "E", 0, 0, "", 1, 0},
    {"RR", 0, false, 9, "2 4 d d d d d d X", 5, 9, "D", 0, 0, "", 0, 0},
    {"SC", 0, false, 9, "d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"SE", 0, false, 9, "d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
    {"SP", 0, true, 13, "P d d d d d d d d X d d d", 12, 11, "D", 0, 0, "", 0, 0},
    {"SP", 0, false, 12, "d d d d d d d d X d d Y", 12, 11, "D", 13, 11, "D", 0, 0},
    {"TO", 11, false, 11, "2 9 0,9 1,2,3,9 d d d d d d X", 6, 11, "E", 0, 0, "", 0, 0},
    {"TO", 0, false, 9, "d d d d d d d d X", 1, 11, "E", 0, 0, "", 0, 0},
};

// Defaults for a state without an entry ("EX"): length 0, so every IE fails.
constexpr TRegraIE kSemRegra = {"", 0, false, 0, "", 1, 11, "E", 0, 0, "", 0, 0};

// Rows are tried in table order, so a conditional row has to stand before the general row of its
// state. The length tested is the one before any padding: a PE number of 13 digits takes the
// nine-position row.
const TRegraIE &BuscarRegra(const QString &uf, const QString &ie)
{
    for (const TRegraIE &r : kRegras) {
        if (uf != QLatin1String(r.UF))
            continue;
        if (r.SeTamanho != 0 && ie.size() != r.SeTamanho)
            continue;
        if (r.SeP && !ie.startsWith(u'P'))
            continue;
        return r;
    }
    // Reached only for a state with no rows, because the last row of each listed state has no
    // condition.
    return kSemRegra;
}

// The settings of a state that depend on the number itself.
void AjustarRegra(const QString &uf, QString &ie, TRegraIE &r)
{
    if (uf == QLatin1String("BA")) {
        // The padding must come first: it guarantees that ie[1] exists and is the second digit of
        // the full number, which selects modulus 10 or 11 for both check digits.
        if (ie.size() < 9)
            ie = FisUtil::PadLeft(ie, 9, u'0');
        r.xMD = r.yMD = QStringView(u"0123458").contains(ie[1]) ? 10 : 11;
    } else if (uf == QLatin1String("MT")) {
        // Only nine digits are widened here, whatever fAjustarTamanho says; ten digits stay ten.
        if (ie.size() == 9)
            ie = FisUtil::PadLeft(ie, 11, u'0');
    } else if (uf == QLatin1String("AP")) {
        // These are text comparisons, which follow numeric order for digit strings of equal
        // length. The first range gives 1 for a computed 11 and adds 9 instead of 5 to the sum;
        // from 030190230 on nothing is added.
        if (ie >= QLatin1String("030170010") && ie <= QLatin1String("030190229"))
            r.FatorF = 1;
        else if (ie >= QLatin1String("030190230"))
            r.xROT = "E";
    } else if (uf == QLatin1String("GO")) {
        if (ie >= QLatin1String("101031050") && ie <= QLatin1String("101199979"))
            r.FatorG = 1;
    }
}

// Position patterns of the 14-position field, index 0 the rightmost.
using TPadroes = std::array<std::string_view, kCampo>;

// The tokens are read left to right and then reversed, because the position from the right is
// known only once all are counted. The views point into string literals, so they outlive the call.
// Positions beyond the layout stay empty.
TPadroes MontarPadroes(const TRegraIE &r)
{
    std::array<std::string_view, kCampo> daEsquerda{};
    int n = 0;
    std::string_view resto(r.Padrao);
    while (!resto.empty() && n < kCampo) {
        const size_t fim = resto.find(' ');
        std::string_view t = resto.substr(0, fim);
        if (t == "d")
            t = "0-9";
        else if (t == "X")
            t = "DVX";
        else if (t == "Y")
            t = "DVY";
        daEsquerda[n++] = t;
        resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    }
    TPadroes padroes{};
    for (int i = 0; i < n; ++i)
        padroes[n - 1 - i] = daEsquerda[i];
    return padroes;
}

// An empty pattern stands for the padding left of the number and accepts only a blank. Check-digit
// positions accept any digit here; their value is compared later.
bool Confere(QChar c, std::string_view p)
{
    if (p.empty())
        return c == u' ';
    if (p == "0-9" || p == "DVX" || p == "DVY")
        return FisUtil::CharIsNum(c);
    if (p.find(',') != std::string_view::npos) {
        for (char opcao : p)
            if (opcao != ',' && c == QLatin1Char(opcao))
                return true;
        return false;
    }
    if (p.size() == 3 && p[1] == '-')
        return c >= QLatin1Char(p[0]) && c <= QLatin1Char(p[2]);
    return p.size() == 1 && c == QLatin1Char(p[0]);
}

} // namespace

void TFisValidador::RegraInscEst()
{
    // An exempt registration is accepted in any letter case, with or without surrounding blanks,
    // before a state is required.
    if (Trim(fDoctoValidado).toUpper() == QLatin1String("ISENTO"))
        return;

    if (fComplemento.isEmpty()) {
        fMsgErro = QStringLiteral("Informe a UF no campo Complemento");
        return;
    }
    RegraUF(fComplemento);
    if (!fMsgErro.isEmpty())
        return;

    QString ie = fDoctoValidado;
    // A leading capital P is let through for every state at this point; only the SP pattern that
    // starts with P accepts it later.
    if (!(FisUtil::CharIsNum(ie[0]) || ie[0] == u'P') || !FisUtil::StrIsNumber(ie.mid(1))) {
        fMsgErro = QStringLiteral("Caracteres inválidos na Inscrição Estadual");
        return;
    }

    // A copy is needed because AjustarRegra changes the moduli, factors or routine. It may also
    // lengthen the number, so it has to run before the length test.
    TRegraIE regra = BuscarRegra(fComplemento, ie);
    AjustarRegra(fComplemento, ie, regra);
    const int tamanho = regra.Tamanho;
    if (fAjustarTamanho)
        ie = FisUtil::PadLeft(ie, tamanho, u'0');

    QString msg;
    // A length of 0 comes from kSemRegra and fails for any number.
    if (tamanho < 1 || ie.size() != tamanho) {
        msg = QStringLiteral("Tamanho inválido: Esperado %1 caracteres, mas foram digitados somente %2 caracteres.")
                  .arg(tamanho)
                  .arg(ie.size());
    } else {
        // Nine digits get five leading blanks, so character 13 - k of the field is always position
        // k from the right.
        const QString campo = FisUtil::PadLeft(ie, kCampo, u' ');
        const TPadroes padroes = MontarPadroes(regra);

        // Positions from the leftmost; the digits under DVX / DVY are the given check digits.
        int dvx = -1, dvy = -1;
        for (int k = kCampo - 1; k >= 0 && msg.isEmpty(); --k) {
            const QChar c = campo[kCampo - 1 - k];
            if (!Confere(c, padroes[k])) {
                // Numbers the position from the left of the typed number: with nine characters, k
                // = 8 is reported as 1 and k = 0 as 9. The text shows the expanded pattern, such
                // as 0-9.
                msg = QStringLiteral("Dígito %1 deveria ser %2 ")
                          .arg(tamanho - k)
                          .arg(QLatin1String(padroes[k].data(), padroes[k].size()));
            } else if (padroes[k] == "DVX") {
                dvx = c.unicode() - u'0';
            } else if (padroes[k] == "DVY") {
                dvy = c.unicode() - u'0';
            }
        }

        int tp = regra.xTP, md = regra.xMD;
        const char *rot = regra.xROT;
        int dvInformado = dvx;
        // The first round checks X, the second Y, and a yTP of 0 ends the loop after X. A wrong X
        // also ends it, so its message is not overwritten. The Y rows give X a weight, hence Y is
        // tested only once X is known to be right.
        for (int rodada = 0; rodada < 2 && msg.isEmpty() && tp > 0; ++rodada) {
            int soma = 0, dezenas = 0;
            for (int k = 0; k < kCampo; ++k) {
                const QChar c = campo[kCampo - 1 - k];
                // Skips the padding blanks and the leading P, which carry no value.
                if (!FisUtil::CharIsNum(c))
                    continue;
                const int produto = (c.unicode() - u'0') * kPesos[tp - 1][k];
                soma += produto;
                dezenas += produto / 10;
            }
            // Adding the tens makes a product count as its digit sum modulo 10: 14 becomes 15, and
            // 1 + 4 = 5. Multiplying by 10 modulo 11 matches the subtraction used by E: a sum of
            // 30 gives 300 mod 11 = 3, as does 11 - 8.
            if (std::strchr(rot, 'A'))
                soma += dezenas;
            else if (std::strchr(rot, 'B'))
                soma *= 10;
            else if (std::strchr(rot, 'C'))
                soma += 5 + 4 * regra.FatorF;

            // For ES 123456789 the sum is 16 + 21 + 24 + 25 + 24 + 21 + 16 + 9 = 156, the
            // remainder 2 and the digit 11 - 2 = 9. SP keeps the remainder: 12345678 gives 247 and
            // the digit 5.
            int digito = soma % md;
            if (std::strchr(rot, 'E'))
                digito = md - digito;
            // A remainder of 1 under modulus 11 gives 10, and so does a remainder of 0 under
            // modulus 10; neither fits in one digit. A remainder of 0 under modulus 11 gives 11,
            // handled next.
            if (digito == 10)
                digito = regra.FatorG;
            if (digito == 11)
                digito = regra.FatorF;

            // Holds the digit of the last round run: X if X was wrong or stands alone, otherwise
            // Y.
            fDigitoCalculado = QString::number(digito);
            if (digito != dvInformado) {
                msg = QStringLiteral("Dígito verificador inválido.");
                if (fExibeDigitoCorreto)
                    msg += QStringLiteral(".. Calculado: ") + fDigitoCalculado;
            }

            tp = regra.yTP;
            md = regra.yMD;
            rot = regra.yROT;
            dvInformado = dvy;
        }
    }

    // Stored even when the check failed, so the caller sees the number with the zeros added above.
    fDoctoValidado = ie;
    if (!msg.isEmpty())
        fMsgErro = QStringLiteral("Insc.Estadual inválida para ") + fComplemento + u' ' + msg;
}

QString ValidarIE(const QString &ie, const QString &uf) { return ValidarDocumento(docInscEst, ie, uf); }

} // namespace FisValidador

namespace pcnAuxiliar {

// Turns the message into a yes or no, so an exempt registration counts as valid and the reason for
// a refusal is lost.
bool ValidarIE(const QString &ie, const QString &uf) { return FisValidador::ValidarIE(ie, uf).isEmpty(); }

} // namespace pcnAuxiliar
