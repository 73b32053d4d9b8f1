#pragma once
// The error the engine throws where game code uses an absent reference or an index outside a list.

#include <stdexcept>
#include <string>

namespace engine {

// Thrown by the engine, caught by the engine wherever it calls game code: the current step ends with
// one error line in the log and the frame goes on.
class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
