/*
 * Expands the table list into the conversion functions' definitions.
 */
#include "fiscal/codes/codes_document.h"

#include "fiscal/codes/codes_document_tables.h"

namespace pcnConversao {

PCN_DOCUMENT_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

} // namespace pcnConversao
