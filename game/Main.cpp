// Program entry: creates the application, runs it and deletes it when it returns.
#include "app/DudiAppBase.h"

#include <memory>

int main()
{
    auto app = std::make_unique<Dudi::DudiAppBase>();
    return 0;
}
