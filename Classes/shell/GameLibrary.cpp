// The game library's anchor; the screens live beside it, one file per class.
namespace tallydoo {
const char* gameName() { return "Tallydoo"; }
}
