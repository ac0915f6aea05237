// Compiled only to make the precompiled GoogleTest and GoogleMock headers that every
// test source reuses.
