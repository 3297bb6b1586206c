/* The plug-in's pictures, resource type "PNGI". The host reads this section from the file
   before it loads any code. Little-endian: a 16-bit layout version 1 and a 16-bit count,
   then per picture its 32-bit id, the 16-bit width and height it is made for, the 32-bit
   length of its PNG data and the data, zero-padded to a multiple of four bytes. The PNGs
   are rendered from the SVG sources beside them (render-pictures). */

.macro picture id, width, height, file
        .long   \id
        .short  \width, \height
        .long   .Lend\@ - .Lstart\@
.Lstart\@:
        .incbin "\file"
.Lend\@:
        .balign 4, 0
.endm

        .section .pngi, "a"
        .balign 4
        .short  1                                  /* layout version */
        .short  5                                  /* picture count */
        picture 16500, 300, 104, "about-banner.png"
        picture 16700, 23, 23, "panel-icon-light.png"
        picture 16701, 46, 46, "panel-icon-light@2x.png"
        picture 16704, 23, 23, "panel-icon-dark.png"
        picture 16705, 46, 46, "panel-icon-dark@2x.png"

        .section .note.GNU-stack, "", @progbits
