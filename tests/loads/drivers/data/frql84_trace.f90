! The listing of the traced two-heading scenario of the frequency-domain driver test.
program golden
  real :: w(2), seastf(2,8), cw(3,2), cst(3), cd(3), cm(3)
  integer :: h, j, istat, k, times
  character(len=*), parameter :: fcdn = '(/10X,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,0PF4.2,A,F4.2,A,F4.2,A,F4.2)'
  character(len=*), parameter :: fcd1 = '(/10X,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,0PF4.2,A,F4.2,A,F4.2,A,F4.2,A,F4.2,A,F4.2)'
  w(1) = 6.2831855/10.0
  w(2) = 6.2831855/5.0
  seastf = 0.0
  seastf(1,7) = 2.0; seastf(1,8) = 0.0
  seastf(2,3) = 1.0; seastf(2,7) = 2.0; seastf(2,8) = 90.0
  open(10, file='frql84_trace.txt')
  write(10,'(/A)') ' ENTERING SUBROUTINE FRQL84'
  write(10,'(A)') '    WITH COMMON INPUT PARAMETERS:'
  write(10,'(A,I4,A,I2)') '    IBELM=', 1, ' LINMET=', 1
  write(10,'(A)') '    SEASTF:'
  do h = 1, 2
    write(10,'(4X,8G10.4)') (seastf(h,k), k = 1, 8)
  end do
  istat = 0
  do h = 1, 2
    write(10,'(A,I4,A,I3,A,I3,A,G10.4,A,G10.4,A,I3)') '    FRQL84: ISEA=', h, ' ICTAB=', int(seastf(h,3)+0.1), &
         ' NOMG_FREQ=', 2, ' CBETA=', cos(seastf(h,8)*0.017453292), ' SBETA=', sin(seastf(h,8)*0.017453292), &
         ' IMDRY=', merge(0, -1, h == 1)
    do j = 1, 2
      istat = istat + 1
      cw(1,1) = 1234.5*istat; cw(1,2) = -0.012
      cw(2,1) = 0.0; cw(2,2) = 7.0
      cw(3,1) = -5.5e4; cw(3,2) = 3.25
      cst = (/ 10.0, 0.0, 70.0 /)
      if (istat == 1) then
        cd = (/ 0.7, 0.0, 0.7 /); cm = (/ 2.0, 1.0, 2.0 /)
      else
        cd = (/ 0.9, 0.8, 0.7 /); cm = (/ 2.0, 1.5, 1.9 /)
      end if
      times = 0
      if (istat == 1) times = 1
      if (istat == 2) times = 1
      if (istat == 3) times = 1
      if (istat == 4) times = 2
      do k = 1, times
        if ((istat == 1 .or. istat == 3) .and. k == 1) &
          write(10,'(/A,I8,A,I4)') '    MEMBER        NO', 7, '  HEADING NO', h
        write(10,'(/A,I4,A,F5.2,A,F6.4)') '       PERIOD NO', j, '   T=', 6.2831855/w(j), '   OMEGA=', w(j)
        if (istat == 1) then
          write(10,fcdn) 'DIST1=', 0.0, ' DIST2=', 0.0, '   DIAI=', 1.2, ' DIAD=', 1.25, '  CDN=', cd(1), &
               ' CDL=', cd(2), ' CMN=', cm(1), ' CML=', cm(2)
        else
          write(10,fcd1) 'DIST1=', 0.0, ' DIST2=', 0.0, '   DIAI=', 1.2, ' DIAD=', 1.25, '  CD1=', cd(1), &
               ' CD2=', cd(2), ' CD3=', cd(3), ' CM1=', cm(1), ' CM2=', cm(2), ' CM3=', cm(3)
        end if
        if (istat == 4) write(10,'(10X,A,F3.1,4X,A,F8.5,A,1PE8.2,A,1PE8.2,A,1PG8.2,A,1PG8.2)') 'CTID =', 2.0, &
             'ROUGHNUM=', 0.01234, '    RNCD=', 1.25e5, '  RNCM=', 3.4e6, '  KCCD=', 12.5, '     KCCM=', 3.4
        write(10,'(/28X,3(5X,A,8X,A,6X))') 'REAL', 'IMAG', 'REAL', 'IMAG', 'REAL', 'IMAG'
        write(10,'(A,2(1PE12.4),A,2(1PE12.4),A,2(1PE12.4))') '          HARMONIC FORCE:  X', cw(1,1), cw(1,2), &
             '  Y', cw(2,1), cw(2,2), '  Z', cw(3,1), cw(3,2)
        write(10,'(A,1PE12.4,12X,A,1PE12.4,12X,A,1PE12.4)') '          CONSTANT FORCE:  X', cst(1), '  Y', cst(2), &
             '  Z', cst(3)
      end do
    end do
  end do
  write(10,'(A)') '    WITH COMMON OUTPUT PARAMETERS:'
  write(10,'(A,I4,A,I4,A,I3,A,I7,A,I7)') '    ISEA=', 3, ' ISTAT=', 4, ' IOMG_FREQ=', 3, ' IPEL=', 0, ' NWBUF=', 0
  write(10,'(/A)') ' LEAVING SUBROUTINE FRQL84'
  close(10)
end program
