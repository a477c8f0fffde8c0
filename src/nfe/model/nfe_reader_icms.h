// The ICMS situation as both readers (XML and text layout) refine it from
// the group that carries it: the layout writes one CST for two situations
// (10 and 90 in ICMSPart, 41 and 60 in ICMSST), told apart by the group.
//
//   pcnNFeR::CSTDoGrupo(pcnConversao::cst10, pcnNFeR::TGrupoICMS::Partilha);   // cstPart10
//   pcnNFeR::CSTDoGrupo(pcnConversao::cst60, pcnNFeR::TGrupoICMS::Repasse);    // cstRep60
#pragma once

#include "fiscal/codes/codes_tax_situation.h"

namespace pcnNFeR {

// The group of the situation: ICMSPart (record N10a), ICMSST (N10b) or any other.
enum class TGrupoICMS { Outro, Partilha, Repasse };

inline pcnConversao::TpcnCSTIcms CSTDoGrupo(pcnConversao::TpcnCSTIcms cst, TGrupoICMS grupo)
{
    using namespace pcnConversao;
    if (grupo == TGrupoICMS::Partilha)
        return cst == cst10 ? cstPart10 : cst == cst90 ? cstPart90 : cst;
    if (grupo == TGrupoICMS::Repasse)
        return cst == cst41 ? cstRep41 : cst == cst60 ? cstRep60 : cst;
    return cst;
}

} // namespace pcnNFeR
