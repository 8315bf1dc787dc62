#pragma once

#include "core/document/cob.h"

namespace testdocuments {

// A new document of a game, as File New makes it.
inline document::COB NewDocument(int game)
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(game);
    return cob;
}

} // namespace testdocuments
