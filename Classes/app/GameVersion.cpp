namespace game {
const char* gameVersion() { return "1"; }
}  // namespace game
