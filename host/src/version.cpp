namespace bwhost {
const char* hostkitVersion() { return "1"; }
}  // namespace bwhost
