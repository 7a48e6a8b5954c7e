// Builds the game's own 3D models and their textures (placeholder until written).
int main() { return 0; }
