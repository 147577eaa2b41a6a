#!/usr/bin/python3
"""A Modbus TCP device for the tests of the station's outputs: coils and holding registers
that start at zero, on 127.0.0.1 and the port the test picked. It says "ready" once it
listens, and ends by itself when its standard input closes (the test is gone) or its
lifetime is over, so that no run leaves it behind."""

import argparse
import asyncio
import logging
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server.async_io import ModbusTcpServer


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()

    logging.disable(logging.CRITICAL)
    block_size = 256
    unit = ModbusSlaveContext(
        di=ModbusSequentialDataBlock(0, [0] * block_size),
        co=ModbusSequentialDataBlock(0, [0] * block_size),
        hr=ModbusSequentialDataBlock(0, [0] * block_size),
        ir=ModbusSequentialDataBlock(0, [0] * block_size),
        zero_mode=True,
    )
    # Any unit id reaches the same coils, as on a plain Ethernet tower light.
    context = ModbusServerContext(slaves=unit, single=True)
    server = ModbusTcpServer(context, address=("127.0.0.1", args.port), allow_reuse_address=True)
    serving = asyncio.ensure_future(server.serve_forever())
    await server.serving
    print("ready", flush=True)

    loop = asyncio.get_running_loop()
    stdin_closed = loop.run_in_executor(None, sys.stdin.read)
    await asyncio.wait([stdin_closed, serving], timeout=args.lifetime, return_when=asyncio.FIRST_COMPLETED)
    # The reader thread may still wait on the standard input: end without joining it.
    sys.stdout.flush()
    import os
    os._exit(0)


asyncio.run(main())
