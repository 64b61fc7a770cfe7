// Types of the parts of the code generators that the renderers call.
declare module "jsbarcode/bin/barcodes" {
  /** One part of an encoded barcode: its modules as "1" (bar) and "0" (space). */
  export interface EncodedPart {
    data: string;
  }
  export interface SymbologyEncoder {
    encode(): EncodedPart | EncodedPart[];
    valid(): boolean;
  }
  export type SymbologyTable = Record<string, new (data: string, options: object) => SymbologyEncoder>;
  const symbologies: SymbologyTable;
  export default symbologies;
}

declare module "qrcode-svg" {
  export interface QrCodeOptions {
    content: string;
    width?: number;
    height?: number;
    padding?: number;
    background?: string;
    color?: string;
    ecl?: string;
    join?: boolean;
    swap?: boolean;
    xmlDeclaration?: boolean;
  }
  /** The generator's bit buffer: its bytes and its length in bits. */
  export interface QrBitBuffer {
    buffer: number[];
    length: number;
    put(value: number, bits: number): void;
    getLengthInBits(): number;
  }
  /** One data segment: the generator writes its mode and count, then has it write its data. */
  export interface QrSegment {
    mode: number;
    getLength(): number;
    write(buffer: QrBitBuffer): void;
  }
  /** The symbol of the version and level the generator chose, made again by `make`. */
  export interface QrModel {
    dataList: QrSegment[];
    dataCache: unknown;
    make(): void;
  }
  export default class QRCode {
    constructor(options: QrCodeOptions);
    qrcode: QrModel;
    svg(): string;
  }
}
