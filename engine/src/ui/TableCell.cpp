/*
 * Creates an empty table cell through the engine's createAutoreleased helper.
 */
#include "engine/ui/TableCell.h"

namespace engine {

TableCell* TableCell::create() {
    return createAutoreleased<TableCell>();
}

}  // namespace engine
