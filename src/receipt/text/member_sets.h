// The member sets of the receipt's detail options: which lines the detail
// builders write. Each member list is one X-macro table (member and, for
// the vehicle, its label and value), so that the enumeration, the default
// sets and the builders read the same list.
//
//   TDetVeiculos s{dv_chassi, dv_xCor};
//   s.Contains(dv_chassi);                     // true
//   TDetMedicamentos::All().Contains(dm_vPMC); // true
#pragma once

#include <cstdint>
#include <initializer_list>

// A set of enumerators kept as bits: the member with value i is bit i. E must therefore count up
// from 0 and N must be its closing _Count enumerator. The methods do not check the range, and
// shifting by 32 or more is undefined, so _Count is not to be passed as a member.
template <typename E, int N>
class TFisSet {
public:
    // The bits live in one 32-bit word. The vehicle list, the longest, has 24 members, so eight
    // more rows fit before fBits must be widened.
    static_assert(N <= 32);
    constexpr TFisSet() = default;
    // A member listed twice does no harm, since Include only sets its bit again.
    constexpr TFisSet(std::initializer_list<E> members)
    {
        for (E m : members)
            Include(m);
    }
    static constexpr TFisSet All()
    {
        TFisSet s;
        // Shifting a 32-bit value by 32 is undefined, hence the separate case for N == 32. For N =
        // 5 the result is 32 - 1 = 31, bits 0 to 4. Bits from N up stay clear, so All() equals a
        // set that lists each member by hand.
        s.fBits = N == 32 ? ~uint32_t{0} : (uint32_t{1} << N) - 1;
        return s;
    }
    constexpr bool Contains(E m) const { return (fBits >> int(m)) & 1u; }
    constexpr void Include(E m) { fBits |= uint32_t{1} << int(m); }
    constexpr void Exclude(E m) { fBits &= ~(uint32_t{1} << int(m)); }
    constexpr bool IsEmpty() const { return fBits == 0; }
    constexpr bool operator==(const TFisSet &) const = default;

private:
    // Unsigned, so that bit 31 can be set and shifted without sign trouble.
    uint32_t fBits = 0;
};

// Vehicle lines in the order they are written: member, label, value of a
// TveicProd `v` (expanded only where the builder writes them).
#define FIS_DET_VEICULOS(X)                                                                   \
    X(dv_tpOp, u"TIPO DA OPERAÇÃO: ", VeiculosTipoOperStr(v.tpOP))                            \
    X(dv_chassi, u"CHASSI: ", v.chassi)                                                       \
    X(dv_cCor, u"CÓDIGO DA COR: ", v.cCor)                                                    \
    X(dv_xCor, u"NOME DA COR: ", v.xCor)                                                      \
    X(dv_pot, u"POTÊNCIA DO MOTOR: ", v.pot)                                                  \
    X(dv_cilin, u"CILINDRADAS: ", v.Cilin)                                                    \
    X(dv_pesoL, u"PESO LÍQUIDO: ", v.pesoL)                                                   \
    X(dv_pesoB, u"PESO BRUTO: ", v.pesoB)                                                     \
    X(dv_nSerie, u"NÚMERO DE SÉRIE: ", v.nSerie)                                              \
    X(dv_tpComb, u"COMBUSTÍVEL: ", VeiculosCombustivelStr(v.tpComb))                          \
    X(dv_nMotor, u"NÚMERO DO MOTOR: ", v.nMotor)                                              \
    X(dv_CMT, u"CAP. MÁX. TRAÇÃO: ", v.CMT)                                                   \
    X(dv_dist, u"DISTÂNCIA ENTRE EIXOS: ", v.dist)                                            \
    X(dv_anoMod, u"ANO DO MODELO: ", QString::number(v.anoMod))                               \
    X(dv_anoFab, u"ANO DE FABRICAÇÃO: ", QString::number(v.anoFab))                           \
    X(dv_tpPint, u"TIPO DE PINTURA: ", v.tpPint)                                              \
    X(dv_tpVeic, u"TIPO DE VEÍCULO: ", VeiculosTipoStr(v.tpVeic))                             \
    X(dv_espVeic, u"ESPÉCIE DO VEÍCULO: ", VeiculosEspecieStr(v.espVeic))                     \
    X(dv_VIN, u"VIN (CHASSI): ", VeiculosVinStr(v.VIN))                                       \
    X(dv_condVeic, u"CONDIÇÃO DO VEÍCULO: ", VeiculosCondicaoStr(v.condVeic))                 \
    X(dv_cMod, u"CÓDIGO MARCA MODELO: ", v.cMod)                                              \
    X(dv_cCorDENATRAN, u"CÓDIGO COR DENATRAN: ", VeiculosCorDENATRANStr(v.cCorDENATRAN))      \
    X(dv_lota, u"CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(v.lota))                    \
    X(dv_tpRest, u"RESTRIÇÃO: ", VeiculosRestricaoStr(v.tpRest))

// Keeps the first argument of a row and drops label and value, so neither `v` nor the conversion
// functions need to be declared here.
#define FIS_SET_MEMBER(member, ...) member,
// dv_Count comes after the last row and so equals the number of rows, 24. A row's position sets
// both its bit and its place in the text: moving one changes the numeric value of the members
// after it.
enum TDetVeiculo { FIS_DET_VEICULOS(FIS_SET_MEMBER) dv_Count };
#undef FIS_SET_MEMBER

// These four lists are written by hand. A new member goes before the _Count entry, or All() will
// miss it, and it also needs its own test in the matching builder.
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC, dm_Count };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr, da_Count };
enum TDetCombustivel {
    dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE, dc_Count
};
enum TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg, dr_Count };

using TDetVeiculos = TFisSet<TDetVeiculo, dv_Count>;
using TDetMedicamentos = TFisSet<TDetMedicamento, dm_Count>;
using TDetArmamentos = TFisSet<TDetArmamento, da_Count>;
using TDetCombustiveis = TFisSet<TDetCombustivel, dc_Count>;
using TDetRastros = TFisSet<TDetRastro, dr_Count>;
