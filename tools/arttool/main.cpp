#include <iostream>

#include "devtools/ArtNames.h"
#include "engine/io/Log.h"
#include "tools/arttool/ArtTool.h"

int main(int argc, char** argv) {
    // The game's templates are built to list the names they draw; their chatter is not the tool's.
    engine::Log::SetLevel(engine::LogLevel::Error);
    const arttool::GameNames names = [] {
        std::vector<arttool::GameName> out;
        for (const ArtNames::Name& name : ArtNames::All())
            out.push_back({name.name, name.atlas, name.origin, name.of});
        return out;
    };
    return arttool::Run(argc, argv, std::cout, std::cerr, names);
}
