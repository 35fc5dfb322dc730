// Placeholder until the first tests of this folder land.
