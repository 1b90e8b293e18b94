namespace bwtest {
const char* supportVersion() { return "1"; }
}  // namespace bwtest
