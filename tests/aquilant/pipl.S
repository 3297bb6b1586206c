/* The test plug-in's property list: kind SPEA, interface version 2, code entry
   "PluginMain", name "Aquilant". Layout as in resources/pipl.S. */
#define FOURCC(a, b, c, d) ((a << 24) | (b << 16) | (c << 8) | d)

        .section .pipl, "a"
        .short  1                                  /* list version */
        .long   0                                  /* reserved version */
        .long   4                                  /* property count */

        .long   FOURCC('A', 'D', 'B', 'E'), FOURCC('k', 'i', 'n', 'd'), 0, 4
        .long   FOURCC('S', 'P', 'E', 'A')

        .long   FOURCC('A', 'D', 'B', 'E'), FOURCC('i', 'v', 'r', 's'), 0, 4
        .long   2

        .long   FOURCC('A', 'D', 'B', 'E'), FOURCC('w', 'x', '8', '6'), 0, 12
        .ascii  "PluginMain"
        .byte   0, 0

        .long   FOURCC('A', 'D', 'B', 'E'), FOURCC('p', 'i', 'n', 'm'), 0, 12
        .ascii  "Aquilant"
        .byte   0, 0, 0, 0

        .section .note.GNU-stack, "", @progbits
